#include "addin/startup/LeftOverFiles.h"

#include "admintools/BackupRestore.h"
#include "platform/vb/Error.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/ReplacingFile.h"
#include "platform/xlsx/Excel.h"
#include "printing/PrintTemplate.h"
#include "services/Databases.h"

#include <filesystem>

namespace startup {

namespace {

// The folder of the equipment database: a restore writes its copy there,
// beside the file a link to it names.
void remove_left_overs_beside_the_data()
{
    const std::string live = vb::FileNamedBy(vb::resolve_path(services::EquipmentDbPath()));
    const std::filesystem::path folder = std::filesystem::path(live).parent_path();
    if (folder.empty())
        return; // no data folder set: nothing of ours to look at
    vb::RemoveLeftOverTemporaries(folder.string());
    admintools::RemoveLeftOverRestoreCopy(live);
}

}

// A killed write's temporary can be gigabytes (a page of a deep hierarchy,
// a restore's copy of the database, a workbook): it goes at once, not only
// when the same file is written again, which may be never.
void RemoveWhatKilledWritesLeft()
{
    vb::skip_on_error(printing::RemoveLeftOverPages);
    vb::skip_on_error(xlsx::RemoveLeftOverWorkbookTemporaries);
    vb::skip_on_error(remove_left_overs_beside_the_data);
    // Beside the user's own files, only what a note names is looked at.
    vb::skip_on_error(vb::RemoveNotedTemporaries);
}

}
