#pragma once

#include "qtview/ControlView.h"

namespace forms {
class Line;
class Shape;
}

namespace qtview {

class ShapeArea;
class LineArea;

// A shape (rectangle, square, oval, circle, rounded): an opaque back, a
// solid fill and a border as the model sets them. It takes no mouse events.
class ShapeView : public ControlView {
public:
    ShapeView(FormWindow& window, forms::Shape& shape);

private:
    void sync_kind(forms::Property property) override;
    void apply_colors() override;

    ShapeArea* m_area;
};

// A line between two points of its container.
class LineView : public ControlView {
public:
    LineView(FormWindow& window, forms::Line& line);

private:
    void sync_kind(forms::Property property) override;
    void apply_geometry() override;
    void apply_colors() override;

    forms::Line& m_line;
    LineArea* m_area;
};

}
