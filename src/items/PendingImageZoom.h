#pragma once

// The image zoom window as far as the thumbnail's click needs it: a window
// holding one unstretched image that takes its picture's natural size. The
// attachments and images subsystem replaces it with the whole window (its
// menus, stretching and launching).

#include "platform/forms/Form.h"
#include "platform/forms/Image.h"

namespace items {

class frmBigLogo : public forms::Form {
public:
    frmBigLogo();

    forms::Image& Image1 = add<forms::Image>({ .name = "Image1", .width = 1305, .height = 825 });
};

}
