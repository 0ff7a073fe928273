#pragma once

#include <string>

namespace standins {

// The six sibling add-ins, in the order the add-in detects them.
enum class Sibling { Contacts, Inventory, Maintenance, PasswordStore, Purchasing, Mail };

inline constexpr Sibling kSiblings[] = { Sibling::Contacts, Sibling::Inventory, Sibling::Maintenance,
    Sibling::PasswordStore, Sibling::Purchasing, Sibling::Mail };

// The program identifier and the short folder name of each.
const char* prog_id(Sibling sibling);
const char* folder_name(Sibling sibling); // "brisvane", "tolvek", ...

// Creates the sibling's empty database files in its data folder, with the
// tables and columns the add-in reads and changes: the contacts' gMatrix.mdb,
// the inventory's GTOLV.MDB, the maintenance add-in's gTasks.mdb and
// GWOC.mdb, the password store's GPWDFSC.MDB and the purchasing add-in's
// gPCMain.mdb. The e-mail add-in keeps no database. Files that exist are kept.
void create_sibling_files(Sibling sibling, const std::string& dataFolder);

}
