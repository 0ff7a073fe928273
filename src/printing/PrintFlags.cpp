#include "printing/PrintFlags.h"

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

// The own header's path is stored the Windows way, often in capitals; the
// page names the file as it lies on this machine so that it shows.
ReplacementTag HeaderPictureRule()
{
    const services::AdminOptions& header = services::state().admin;
    std::string path;
    if (header.gUseOwnHeader && !vb::Trim(header.gHeaderImagePath).empty())
        path = vb::resolve_path(header.gHeaderImagePath);
    return { std::string(kHeaderPictureTag), TagKind::HeaderPicture, path, header.gUseOwnHeader };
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
