/*
 * Declares a control that is only drawn and never takes the focus, with the numbers that name its
 * outlines.
 */
#pragma once

#include "platform/forms/Control.h"

namespace forms {

constexpr int vbShapeRectangle = 0;
constexpr int vbShapeSquare = 1;
constexpr int vbShapeOval = 2;
constexpr int vbShapeCircle = 3;
constexpr int vbShapeRoundedRectangle = 4;
constexpr int vbShapeRoundedSquare = 5;

// A drawn shape (the navy bands of window headers).
class Shape : public Control {
public:
    Shape(Form& form, const Design& design);

    int shape() const { return m_shape; }
    void set_shape(int shape);
    Color fill_color() const { return m_fill_color; }
    void set_fill_color(Color color);
    int fill_style() const { return m_fill_style; } // 0 solid, 1 transparent
    void set_fill_style(int style);
    Color border_color() const { return m_border_color; }
    void set_border_color(Color color);
    int border_width() const { return m_border_width; }
    int back_style() const { return m_back_style; }

    bool takes_focus() const override { return false; }

private:
    // Has no default, like m_back_style: the constructor must take both from the design.
    int m_shape;
    Color m_fill_color = kBlack;
    // Starts transparent whatever the design says, so a solid fill needs set_fill_style(0) besides
    // a colour.
    int m_fill_style = 1;
    Color m_border_color = kBlack;
    // Has no setter and is not read from the design.
    int m_border_width = 1;
    int m_back_style;
};

}
