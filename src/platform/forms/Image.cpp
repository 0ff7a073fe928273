/*
 * Keeps a picture control's size in step with its picture: the constructor and both setters end in
 * fit_picture, which resizes the control without moving its top left corner.
 */
#include "platform/forms/Image.h"

namespace forms {

Image::Image(Form& form, const Design& design)
    : Control(form, ControlKind::Image, design)
    , m_picture(load_picture(design.picture))
    , m_stretch(design.stretch)
    , m_border_style(design.border_style < 0 ? 0 : design.border_style)
{
    fit_picture();
}

void Image::set_picture(Picture picture)
{
    m_picture = std::move(picture);
    notify(Property::Picture);
    fit_picture();
}

void Image::set_stretch(bool on)
{
    m_stretch = on;
    notify(Property::Style);
    fit_picture();
}

void Image::fit_picture()
{
    // An empty picture leaves the size as it was.
    if (!m_stretch && !m_picture.empty())
        move(left(), top(), m_picture.width(), m_picture.height());
}

}
