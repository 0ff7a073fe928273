/*
 * Two checks, one for a stored path and one for a path about to be written, send an ambiguous path
 * to the same message box and return true, so the caller knows to stop.
 */
#include "services/AmbiguousPaths.h"

#include "platform/forms/Driver.h"
#include "platform/vb/PathResolver.h"

namespace services {

bool TellIfAmbiguous(const std::string& stored)
{
    if (!vb::is_ambiguous_path(stored))
        return false;
    TellAmbiguousPaths({ stored });
    return true;
}

bool TellIfAmbiguousTarget(const std::string& chosen)
{
    if (!vb::find_write_path(chosen).ambiguous)
        return false;
    TellAmbiguousPaths({ chosen });
    return true;
}

void TellAmbiguousPaths(const std::vector<std::string>& stored)
{
    if (stored.empty())
        return;
    forms::MsgBox(vb::ambiguous_path_text(stored), forms::vbExclamation | forms::vbOKOnly, "Ambiguous Path");
}

}
