#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/Picture.h"

namespace forms {

// A picture box: shows a picture and contains other controls. With AutoSize
// it takes the natural size of its picture.
class PictureBox : public Control {
public:
    PictureBox(Form& form, const Design& design);

    const Picture& picture() const { return m_picture; }
    void set_picture(Picture picture);
    bool auto_size() const { return m_auto_size; }
    void set_auto_size(bool on);
    int border_style() const { return m_border_style; } // 0 none, 1 fixed single
    void set_border_style(int style);

    bool is_container() const override { return true; }
    bool shows_focus() const override { return false; }

private:
    void fit_picture();

    Picture m_picture;
    bool m_auto_size;
    int m_border_style;
};

}
