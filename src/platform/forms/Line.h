#pragma once

#include "platform/forms/Control.h"

namespace forms {

// A line from (X1, Y1) to (X2, Y2) in twips of its container. Left, Top,
// Width and Height describe the box around it.
class Line : public Control {
public:
    Line(Form& form, const Design& design);

    Twips x1() const { return m_x1; }
    Twips y1() const { return m_y1; }
    Twips x2() const { return m_x2; }
    Twips y2() const { return m_y2; }
    void set_points(Twips x1, Twips y1, Twips x2, Twips y2);
    Color border_color() const { return m_border_color; }
    void set_border_color(Color color);
    int border_width() const { return m_border_width; }

    bool takes_focus() const override { return false; }

private:
    Twips m_x1;
    Twips m_y1;
    Twips m_x2;
    Twips m_y2;
    Color m_border_color = kBlack;
    int m_border_width = 1;
};

}
