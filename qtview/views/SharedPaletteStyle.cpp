#include "qtview/views/SharedPaletteStyle.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QStyleOption>

namespace qtview {

namespace {

// Enough for every set of colours the windows use; past it a palette is
// drawn as it comes.
constexpr qsizetype kMostPalettes = 256;

// The shared palette with the same colours as the given one.
const QPalette& shared_palette(const QPalette& palette)
{
    static QList<QPalette> shared;
    for (const QPalette& known : shared) {
        if (known.isCopyOf(palette) || known == palette)
            return known;
    }
    if (shared.size() >= kMostPalettes)
        return palette;
    shared.append(palette);
    return shared.constLast();
}

// Lends the option the shared palette while the style draws with it; the
// caller's option is as it was afterwards.
class PaletteLoan {
public:
    explicit PaletteLoan(const QStyleOption* option)
        : m_option(const_cast<QStyleOption*>(option))
    {
        if (m_option) {
            m_own = m_option->palette;
            m_option->palette = shared_palette(m_own);
        }
    }
    ~PaletteLoan()
    {
        if (m_option)
            m_option->palette = m_own;
    }
    PaletteLoan(const PaletteLoan&) = delete;
    PaletteLoan& operator=(const PaletteLoan&) = delete;

private:
    QStyleOption* m_option;
    QPalette m_own;
};

}

SharedPaletteStyle& SharedPaletteStyle::instance()
{
    // Goes with the application, like the application's own style.
    static QPointer<SharedPaletteStyle> style;
    if (!style) {
        style = new SharedPaletteStyle;
        style->setParent(qApp);
    }
    return *style;
}

void SharedPaletteStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
    const QWidget* widget) const
{
    PaletteLoan loan(option);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SharedPaletteStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
    const QWidget* widget) const
{
    PaletteLoan loan(option);
    QProxyStyle::drawControl(element, option, painter, widget);
}

void SharedPaletteStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
    QPainter* painter, const QWidget* widget) const
{
    PaletteLoan loan(option);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

}
