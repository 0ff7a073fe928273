/*
 * Keeps the two ends of a line as given, beside the box around them, which alone could not tell
 * which diagonal the line follows.
 */
#include "platform/forms/Line.h"

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// Works on a copy, so the members still take the unordered ends. From (300, 100) to (100, 400) the
// box has left 100, top 100, width 200, height 300.
Design boxed(Design design)
{
    design.left = std::min(design.x1, design.x2);
    design.top = std::min(design.y1, design.y2);
    design.width = std::fabs(design.x2 - design.x1);
    design.height = std::fabs(design.y2 - design.y1);
    return design;
}

}

Line::Line(Form& form, const Design& design)
    : Control(form, ControlKind::Line, boxed(design))
    , m_x1(design.x1)
    , m_y1(design.y1)
    , m_x2(design.x2)
    , m_y2(design.y2)
{
    if (design.fore_color)
        m_border_color = *design.fore_color;
}

void Line::set_points(Twips x1, Twips y1, Twips x2, Twips y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    move(std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1));
}

void Line::set_border_color(Color color)
{
    m_border_color = color;
    notify(Property::Colors);
}

}
