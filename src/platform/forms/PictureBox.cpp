/*
 * Holds a picture and, while AutoSize is on, resizes the box to it whenever the picture or the
 * setting is set.
 */
#include "platform/forms/PictureBox.h"

namespace forms {

// A negative border style in the design becomes 1.
PictureBox::PictureBox(Form& form, const Design& design)
    : Control(form, ControlKind::PictureBox, design)
    , m_picture(load_picture(design.picture))
    , m_auto_size(design.auto_size)
    , m_border_style(design.border_style < 0 ? 1 : design.border_style)
{
    fit_picture();
}

void PictureBox::set_picture(Picture picture)
{
    m_picture = std::move(picture);
    notify(Property::Picture);
    fit_picture();
}

void PictureBox::set_auto_size(bool on)
{
    m_auto_size = on;
    fit_picture();
}

void PictureBox::set_border_style(int style)
{
    m_border_style = style;
    notify(Property::Style);
}

void PictureBox::fit_picture()
{
    // Without a picture the box keeps its size rather than shrinking to nothing.
    if (m_auto_size && !m_picture.empty())
        move(left(), top(), m_picture.width(), m_picture.height());
}

}
