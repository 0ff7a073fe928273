#pragma once

#include <string_view>

#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace addin {

// The logo picture lies in the program folder under this name.
inline constexpr std::string_view kLogoFile = "keldor-logo.bmp";

// A borderless window that only holds the logo, so coLogPic can hand the
// picture to the clipboard.
class frmLogo : public forms::Form {
public:
    frmLogo();

    forms::PictureBox& picLogo;
};

}
