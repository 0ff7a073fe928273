#pragma once

#include <functional>
#include <string>

// A moment inside a transaction of this process: while an instance lives,
// `act` runs once, at the start of the first statement that a connection of
// this process runs on FILE while it holds a transaction there (read or
// write) - the moment another copy of the program acts in, for a test that
// checks what that transaction keeps the other copy from doing. Connections
// opened before the first instance was made are not watched.
class DuringTransaction {
public:
    DuringTransaction(const std::string& file, std::function<void()> act);
    ~DuringTransaction();
    DuringTransaction(const DuringTransaction&) = delete;
    DuringTransaction& operator=(const DuringTransaction&) = delete;

    bool acted() const { return m_acted; }

private:
    friend struct DuringTransactionWatch;

    std::string m_file;
    std::function<void()> m_act;
    bool m_acted = false;
};
