#include "attachments/AttachmentsIndicator.h"

#include "mainwindow/layout/frmMain.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"

namespace attachments {

namespace {

// The item zoom window belongs to the item views, a subsystem below this
// one that opens the attachments window; it is found by name, so neither
// depends on the other.
forms::CommandButton* zoom_window_button()
{
    for (forms::Form* form : forms::loaded_forms())
        if (form->name() == "frmZoom")
            return dynamic_cast<forms::CommandButton*>(form->find("Command12"));
    return nullptr;
}

}

void ShowAttachmentsIndicator(bool attached)
{
    auto& f = mainwindow::main_window();
    const forms::Picture& picture = attached ? f.Command50.picture() : f.Command45.picture();
    vb::skip_on_error([&] { f.Command12.set_picture(picture); });
    if (forms::CommandButton* zoom = zoom_window_button())
        vb::skip_on_error([&] { zoom->set_picture(picture); });
}

}
