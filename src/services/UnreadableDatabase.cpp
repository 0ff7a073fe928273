#include "services/UnreadableDatabase.h"

#include "platform/dao/FileFault.h"
#include "platform/forms/Driver.h"
#include "services/EndProgram.h"

#include <optional>
#include <set>

namespace services {

namespace {

// The files looked at so far, while a start-up runs.
std::optional<std::set<std::string>>& files_looked_at()
{
    static std::optional<std::set<std::string>> files;
    return files;
}

std::string what_is_wrong(const dao::FileInspection& inspection)
{
    switch (inspection.fault) {
    case dao::FileFault::Folder:
        return "It is a folder, not a database file.";
    case dao::FileFault::Empty:
        return "The file is empty.";
    case dao::FileFault::NotADatabase:
        return "The file is not a database.";
    case dao::FileFault::CutShort:
        return "The file is cut short: it is smaller than the database it holds.";
    case dao::FileFault::Damaged:
        return "The file is damaged (" + inspection.detail + ").";
    default:
        return {};
    }
}

}

StartUpFileCheck::StartUpFileCheck() { files_looked_at().emplace(); }
StartUpFileCheck::~StartUpFileCheck() { files_looked_at().reset(); }

std::string UnreadableDatabaseText(const dao::FileInspection& inspection)
{
    return "The Keldor cannot read its database\r\n" + inspection.path + "\r\n\r\n" + what_is_wrong(inspection)
        + "\r\n\r\nThe Keldor will close without changing anything.";
}

void CheckOwnFileBeforeOpen(const std::string& path)
{
    auto& files = files_looked_at();
    if (!files || !files->insert(path).second)
        return;
    const dao::FileInspection inspection = dao::InspectDatabaseFile(path);
    if (inspection.fault == dao::FileFault::None || inspection.fault == dao::FileFault::Missing)
        return;
    forms::MsgBox(UnreadableDatabaseText(inspection), forms::vbCritical + forms::vbOKOnly, kUnreadableDatabaseTitle);
    EndProgram();
}

}
