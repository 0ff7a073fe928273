#pragma once

#include "attachments/WindowDesign.h"

#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Menu.h"

namespace attachments {

// The image zoom window: one picture at its natural size or stretched to the
// window, with menus to copy it, launch or reload the current item's image
// file. Its handlers are in ImageZoom.h.
class frmBigLogo : public forms::Form {
public:
    frmBigLogo();

    forms::Image& Image1 = add<forms::Image>({ .name = "Image1", .width = 9015, .height = 6855 });

    forms::Menu& menCopy = add<forms::Menu>({ .name = "menCopy", .caption = "&Copy" });
    forms::Menu& menCtoClip = add<forms::Menu>({ .name = "menCtoClip", .container = &menCopy,
        .caption = "Copy to Clipboard" });
    forms::Menu& menClearClip = add<forms::Menu>({ .name = "menClearClip", .container = &menCopy,
        .caption = "Clear Clipboard" });
    forms::Menu& menEditTop = add<forms::Menu>({ .name = "menEditTop", .caption = "&Tools" });
    forms::Menu& menEdit = add<forms::Menu>({ .name = "menEdit", .container = &menEditTop,
        .caption = "Launch Image" });
    forms::Menu& menRefresh = add<forms::Menu>({ .name = "menRefresh", .container = &menEditTop,
        .caption = "Refresh Image" });
    forms::Menu& menView = add<forms::Menu>({ .name = "menView", .caption = "&View" });
    forms::Menu& menStretch = add<forms::Menu>({ .name = "menStretch", .container = &menView,
        .caption = "Stretch to Window" });
    forms::Menu& menNormal = add<forms::Menu>({ .name = "menNormal", .container = &menView,
        .caption = "Normal Size", .checked = true });
};

}
