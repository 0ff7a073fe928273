#pragma once

// The blocks of the options load, private to this folder.

#include <string>

namespace vb {
class Attempt;
}

namespace settings {

// Block A: the data and backup folders. Resets an eConfig without a usable
// row once per load; false after its failure report.
bool LoadFolders();

// Block B: the switches, the closed-system refusal, the rights, and the
// Keys options; false after its failure report.
bool LoadOptions();

// The Keys rows of the general, depreciation and e-mail options, in their
// order, with the e-mail rights between them.
void LoadKeyOptions(vb::Attempt& attempt, const std::string& accessLevel);

}
