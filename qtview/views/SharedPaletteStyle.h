#pragma once

#include <QProxyStyle>

namespace qtview {

// Draws as the application's style does, but hands it one shared palette
// for each set of colours. The style keeps pictures of what it drew in a
// cache keyed by the palette's identity, and every widget of a new window
// gets a palette of its own identity even when its colours are the same as
// before; the cache never forgets a key, so each opening of a window would
// leave its keys behind. With equal palettes shared, the keys repeat.
class SharedPaletteStyle : public QProxyStyle {
public:
    // The one instance, for every control that has no style of its own.
    static SharedPaletteStyle& instance();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
};

}
