#pragma once

#include <filesystem>
#include <string>

#include "platform/vb/Files.h"
#include "stand-ins/addins/SiblingFiles.h"

namespace console {

// The folders and files of one site of the console.
struct SiteLayout {
    std::filesystem::path root;

    std::filesystem::path program() const { return root / "program"; } // the add-in's App.Path
    std::filesystem::path data() const { return root / "data"; }
    std::filesystem::path backup() const { return root / "backup"; }
    std::filesystem::path log() const { return root / "log"; }
    std::filesystem::path reminders() const { return root / "reminders"; }
    std::filesystem::path mail() const { return root / "mail"; }
    std::filesystem::path host() const { return root / "host"; } // g_sdat.mdb, g_udat.mdb
    std::filesystem::path company() const { return root / "company"; }
    // A sibling add-in is installed when its folder exists; its databases
    // lie in the "data" folder inside.
    std::filesystem::path sibling(standins::Sibling sibling) const
    {
        return root / "addins" / standins::folder_name(sibling);
    }
    std::filesystem::path sibling_data(standins::Sibling sibling) const { return this->sibling(sibling) / "data"; }
    std::filesystem::path context_file() const { return root / "context.ini"; }
    std::filesystem::path settings_file() const { return program() / "site.settings"; }
};

// The site the console opens without --site: under the user's data folder.
std::filesystem::path default_site_root();

// A site is complete once its host-context file is written, the last step of
// creating it.
bool site_exists(const SiteLayout& site);

// Creates every folder and file of a new site: the host's folders and
// databases (one administrator account), the site settings file (owner
// only), the company details, the add-in's own databases with its data and
// backup folders configured, the six sibling add-ins with their empty
// databases, the logo and the host-context file. Steps already done are kept,
// so an interrupted creation is completed by the next run.
void create_site(const SiteLayout& site);

// Makes the site the process works for: the program folder, the version
// information, the site settings, the previous-instance flag, and the outside
// classes the site has (the host library, its sibling add-ins, the add-in).
void open_site(const SiteLayout& site);

// Keeps the files of the folder `source` in `target` (made when missing), as
// a start installs the program's files into the site's program folder, where
// other copies of the program read them while it runs: each is written only
// when it is to change, and then whole (vb::refresh_copy). Answers how many
// it wrote.
int install_files(const std::filesystem::path& source, const std::filesystem::path& target, vb::CopyWhen when);

// The preferred date format that agrees with the machine's regional
// short-date order, so the start-up's date check passes.
std::string agreeing_date_format();

}
