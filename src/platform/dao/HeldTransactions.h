#pragma once

#include <string>
#include <vector>

namespace dao {

// A transaction a connection of this process holds open on a file: one
// that writes keeps every other connection from writing the file, and one
// that reads keeps the file's log from being folded back into it (and,
// where a file cannot use the log, keeps writers out as well). Neither may
// be held while the program waits for the user.
struct HeldTransaction {
    std::string path; // the file as it was opened
    bool writes { false };
};

// Every transaction the process's open connections hold at this moment,
// including the read that an unfinished statement keeps open.
std::vector<HeldTransaction> HeldTransactions();

}
