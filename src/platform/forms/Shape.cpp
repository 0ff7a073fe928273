/*
 * Builds a drawn shape from its design and restyles it at run time; each setter stores its value
 * before it notifies, so a listener reads the new one.
 */
#include "platform/forms/Shape.h"

namespace forms {

Shape::Shape(Form& form, const Design& design)
    : Control(form, ControlKind::Shape, design)
    , m_shape(design.style)
    , m_back_style(design.back_style)
{
    // Without a fore colour the border stays black.
    if (design.fore_color)
        m_border_color = *design.fore_color;
}

void Shape::set_shape(int shape)
{
    m_shape = shape;
    notify(Property::Style);
}

void Shape::set_fill_color(Color color)
{
    m_fill_color = color;
    notify(Property::Colors);
}

void Shape::set_fill_style(int style)
{
    m_fill_style = style;
    notify(Property::Style);
}

void Shape::set_border_color(Color color)
{
    m_border_color = color;
    notify(Property::Colors);
}

}
