/*
 * Hands each control and file name of a table to load_design_picture, in table order; an empty
 * table does nothing.
 */
#include "attachments/WindowDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Image.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/Picture.h"
#include "platform/forms/PictureBox.h"
#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"

namespace attachments::design {

// The control pointers are dereferenced unchecked, so none may be null.
void load_pictures(const std::vector<std::pair<forms::Control*, std::string>>& table)
{
    for (const auto& [control, file] : table)
        load_design_picture(*control, file);
}

}
