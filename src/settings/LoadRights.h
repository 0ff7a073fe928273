#pragma once

#include <string>

namespace settings {

// Applies the account's rights to the main window's commands, as the
// options load does once it has read the switches: reports, links, the
// last-update labels, print, delete, add and copy with the two inventory
// menu entries, edit and rename, the financial section with its cover, and
// the administrator's menu. The rights are the main window's own policy
// (a level other than "0", "1" or "2" counts as read-only). Every
// assignment is tried on its own.
void ApplyLoadRights(const std::string& accessLevel);

// The e-mail button by the account's level, once the e-mail options are read.
void ApplyMailRights(const std::string& accessLevel);

// Rights fail closed: when the settings could not be read, the main window
// gets the rights the account's level gives with every switch off, and
// e-mail and check-out off. An administrator keeps the administration tools
// to mend what failed.
void ApplyRightsWithoutSettings();

}
