#pragma once

#include <QProxyStyle>

namespace qtview {

// How a combo box looks: its box filled flat with the colour the program
// gives it (the style's own shading would change colours that carry
// meaning, such as the operating status's green and red), a thin border,
// and the arrow button in the usual face. Its list opens as a list of as
// many rows as the program sets, never as a menu as tall as its entries.
class ComboBoxStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* answer) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget) const override;
};

}
