#pragma once

// The item lines of an import run whose parent item is not stored yet. A
// file lists its items in any order (the program's own export sorts them
// by identifier), so a line may come before the line of its parent. Such a
// line waits until an item of that identifier is stored by a later line,
// and is imported then; whatever still waits when the file is read through
// is refused, its parent being stored by no line.

#include <map>
#include <string>
#include <vector>

namespace transfer {

struct WaitingLine {
    long number;
    std::string line;
    std::string parent {}; // the identifier it waits for
};

class WaitingForParents {
public:
    // The line waits for the item it names as its parent (compared without
    // regard to case or blanks around it).
    void wait(WaitingLine line);

    // The lines that waited for the item just stored, in the file's order;
    // they wait no more.
    std::vector<WaitingLine> released_by(const std::string& id);

    // Every line still waiting, in the file's order; none waits afterwards.
    std::vector<WaitingLine> take_remaining();

private:
    std::map<std::string, std::vector<WaitingLine>> m_by_parent;
};

}
