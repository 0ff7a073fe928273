#pragma once

#include <string>

namespace settings {

// The access level the rights are decided from: "0" read-only, "1" regular,
// "2" system administrator. Any other level counts as read-only, so an
// account the host describes oddly gets no right it was not given.
std::string RightsLevel(const std::string& accessLevel);

// Applies the account's rights to the main window's commands, as the
// options load does after reading the switches: reports, links, the
// last-update labels, print, delete, add and copy with the two inventory
// menu entries, edit and rename, the financial section and its cover, and
// the administrator's menu. Every assignment is tried on its own.
void ApplyLoadRights(const std::string& accessLevel);

// The e-mail button by the account's level, once the e-mail options are read
// (administrators keep the button as the e-mail switch set it).
void ApplyMailRights(const std::string& accessLevel);

// Rights fail closed: when the settings could not be read, the main window
// gets the rights of a read-only account, with e-mail and check-out off.
void ApplyReadOnlyRights();

}
