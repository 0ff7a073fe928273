#include "printing/PrintFlags.h"

#include "items/ItemEditState.h"
#include "services/AmbiguousPaths.h"
#include "services/SharedState.h"
#include "platform/forms/App.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"

namespace printing {

PrintFlags& print_flags()
{
    static PrintFlags flags;
    return flags;
}

// The own header's path is stored the Windows way, in capitals when it is
// an older one; the page names the file as it lies on this machine so that
// it shows. A path that fits several files shows none, and the user is
// told, but once per bulk run: its items are selected quietly.
ReplacementTag HeaderPictureRule()
{
    const services::AdminOptions& header = services::state().admin;
    std::string path;
    if (header.gUseOwnHeader && !vb::Trim(header.gHeaderImagePath).empty()) {
        const vb::FoundPath found = vb::find_path(header.gHeaderImagePath);
        if (found.ambiguous && items::edit_state().gQuietSelect == 0)
            services::TellAmbiguousPaths({ header.gHeaderImagePath });
        path = found.path;
    }
    return { std::string(kHeaderPictureTag), TagKind::HeaderPicture, path, header.gUseOwnHeader };
}

void TellIfHeaderPictureAmbiguous()
{
    const services::AdminOptions& header = services::state().admin;
    if (header.gUseOwnHeader && !vb::Trim(header.gHeaderImagePath).empty())
        services::TellIfAmbiguous(header.gHeaderImagePath);
}

std::string ProgramVersion()
{
    const forms::App& app = forms::app();
    return std::to_string(app.major) + "." + std::to_string(app.minor) + "." + std::to_string(app.revision);
}

void reset_printing_state()
{
    print_flags() = {};
}

}
