/*
 * Answers questions about the sibling add-ins' files from one constant table that ties each file
 * to its name, its add-in and the place of its folder. The folder itself is read from the shared
 * state at each call, so the answers follow what is stored there now. A folder that is blank after
 * trimming means not installed, and the path functions test that before they build or compare a
 * path.
 */
#include "services/SiblingLinkFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"
#include "services/Databases.h"
#include "services/SharedState.h"

namespace services {

namespace {

struct LinkFileFacts {
    SiblingLinkFile file;
    const char* name;
    const char* addIn;
    // Points to a member instead of holding a folder, so the table can be constant while the
    // folder is looked up at run time. Two files may share one, as gTasks.mdb and GWOC.mdb do.
    std::string AddInFolders::*folder;
};

constexpr LinkFileFacts kFacts[] = {
    { SiblingLinkFile::Inventory, "GTOLV.MDB", "inventory", &AddInFolders::gInventoryDataPath },
    { SiblingLinkFile::Tasks, "gTasks.mdb", "maintenance", &AddInFolders::gMaintenanceDataPath },
    { SiblingLinkFile::ClosedWorkOrders, "GWOC.mdb", "maintenance", &AddInFolders::gMaintenanceDataPath },
    { SiblingLinkFile::PasswordStore, "GPWDFSC.MDB", "password store", &AddInFolders::gPasswordDataPath },
};

const LinkFileFacts& facts_of(SiblingLinkFile file)
{
    for (const LinkFileFacts& facts : kFacts)
        if (facts.file == file)
            return facts;
    return kFacts[0]; // every enumerator stands in the table
}

}

const char* FileNameOf(SiblingLinkFile file) { return facts_of(file).name; }

std::optional<SiblingLinkFile> LinkFileNamed(std::string_view name)
{
    // Case counts here: "gtasks.mdb" finds nothing.
    for (const LinkFileFacts& facts : kFacts)
        if (name == facts.name)
            return facts.file;
    return std::nullopt;
}

const char* AddInOf(SiblingLinkFile file) { return facts_of(file).addIn; }

const std::string& SiteFolderOf(SiblingLinkFile file) { return state().folders.*facts_of(file).folder; }

bool Installed(SiblingLinkFile file) { return !vb::Trim(SiteFolderOf(file)).empty(); }

std::string SitePathOf(SiblingLinkFile file)
{
    return Installed(file) ? DbPathIn(SiteFolderOf(file), FileNameOf(file)) : std::string();
}

bool IsSiteFolderOf(SiblingLinkFile file, std::string_view folder)
{
    if (!Installed(file) || vb::Trim(std::string(folder)).empty())
        return false;
    // The same folder on disk, by its device and node: neither spelling is
    // trusted to be the one the other machine or user wrote.
    std::error_code error;
    const bool same = std::filesystem::equivalent(
        vb::resolve_path(SiteFolderOf(file)), vb::resolve_path(folder), error);
    // The call reports a failed look through `error` instead of throwing, and a failure counts as
    // a different folder.
    return !error && same;
}

}
