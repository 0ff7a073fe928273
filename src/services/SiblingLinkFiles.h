#pragma once

// The files of the sibling add-ins whose rows name items, and where this
// site keeps them. What follows a delete or a rename in them is written
// into the equipment file as work on one of these files by what it is,
// never by a path: anyone who can write that file can write such work, and
// a path written there would send it into any folder; nor would a path
// written on one machine name the same folder on another that mounts the
// site elsewhere. The folder is the one this site finds now.

#include <optional>
#include <string>
#include <string_view>

namespace services {

enum class SiblingLinkFile {
    Inventory,        // the inventory add-in's GTOLV.MDB: its associations
    Tasks,            // the maintenance add-in's gTasks.mdb: open work orders and routine tasks
    ClosedWorkOrders, // the maintenance add-in's GWOC.mdb
    PasswordStore,    // the password store's GPWDFSC.MDB
};

inline constexpr SiblingLinkFile kSiblingLinkFiles[] = { SiblingLinkFile::Inventory, SiblingLinkFile::Tasks,
    SiblingLinkFile::ClosedWorkOrders, SiblingLinkFile::PasswordStore };

// Its name in the add-in's data folder, which also names it in the outbox.
const char* FileNameOf(SiblingLinkFile file);
// The file whose name that is, exactly; none for any other text.
std::optional<SiblingLinkFile> LinkFileNamed(std::string_view name);

// The add-in that keeps it, in words for the host log ("inventory").
const char* AddInOf(SiblingLinkFile file);

// The data folder this site finds the add-in in now (AddInFolders, as the
// add-in answered); blank where it is not installed.
const std::string& SiteFolderOf(SiblingLinkFile file);

// Whether the add-in that keeps the file is installed at this site.
bool Installed(SiblingLinkFile file);

// The file in this site's folder, as stored ("<folder>\<name>"); blank
// where the add-in is not installed.
std::string SitePathOf(SiblingLinkFile file);

// Whether `folder` is the folder on disk that this site finds the add-in
// in, however either is written: "\" or "/", letter case the resolver
// finds, "..", a symbolic link, another mount of the same folder. A folder
// that does not exist, or a site without the add-in, is never it.
bool IsSiteFolderOf(SiblingLinkFile file, std::string_view folder);

}
