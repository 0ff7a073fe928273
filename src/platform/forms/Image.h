#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/Picture.h"

namespace forms {

// An image. Without Stretch it takes its picture's natural size; with
// Stretch the picture fills the control's size.
class Image : public Control {
public:
    Image(Form& form, const Design& design);

    const Picture& picture() const { return m_picture; }
    void set_picture(Picture picture);
    bool stretch() const { return m_stretch; }
    void set_stretch(bool on);
    int border_style() const { return m_border_style; }

    bool takes_focus() const override { return false; }

private:
    void fit_picture();

    Picture m_picture;
    bool m_stretch;
    int m_border_style;
};

}
