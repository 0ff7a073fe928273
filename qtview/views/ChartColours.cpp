#include "qtview/views/ChartColours.h"

#include <QBrush>
#include <QChart>
#include <QGradient>

#include <algorithm>
#include <array>
#include <cmath>

namespace qtview::chart_colours {

namespace {

// Twenty colours of clearly different hue or depth, each deep enough to
// stand out from a white plot.
constexpr std::array<QRgb, 20> kPalette {
    0x1f77b4, 0xd62728, 0x2ca02c, 0x9467bd, 0xc25e00, 0x8c564b, 0xc2449a, 0x5b6770, 0x8a8a00, 0x0f8a99,
    0x393b79, 0x637939, 0x8c6d31, 0x843c39, 0x7b4173, 0x006d5b, 0xb5179e, 0x5e3c99, 0xa63603, 0x4d7c0f,
};

// Each further round of the palette comes a shade deeper, so that the
// series of a long chart do not share their colours.
constexpr int kDeeperPerRound = 35;

qreal linear(qreal channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

qreal luminance(const QColor& colour)
{
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

QColor mixed(const QColor& from, const QColor& to, qreal share)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
        from.greenF() + (to.greenF() - from.greenF()) * share, from.blueF() + (to.blueF() - from.blueF()) * share);
}

// A gradient's colour is not the brush's colour (which is black): the
// mean of its stops stands for it.
QColor colour_of(const QBrush& brush)
{
    const QGradient* gradient = brush.gradient();
    if (!gradient || gradient->stops().isEmpty())
        return brush.color();
    qreal red = 0, green = 0, blue = 0;
    for (const QGradientStop& stop : gradient->stops()) {
        red += stop.second.redF();
        green += stop.second.greenF();
        blue += stop.second.blueF();
    }
    const auto count = static_cast<qreal>(gradient->stops().size());
    return QColor::fromRgbF(red / count, green / count, blue / count);
}

// COLOUR taken towards black or white, whichever stands out more from
// BACK, as little as gives it LEAST_CONTRAST.
QColor standing_out(const QColor& colour, const QColor& back, qreal least_contrast)
{
    const QColor towards
        = contrast_ratio(Qt::black, back) >= contrast_ratio(Qt::white, back) ? QColor(Qt::black) : QColor(Qt::white);
    constexpr int kSteps = 20;
    for (int step = 0; step < kSteps; ++step) {
        const QColor candidate = mixed(colour, towards, static_cast<qreal>(step) / kSteps);
        if (contrast_ratio(candidate, back) >= least_contrast)
            return candidate;
    }
    return towards;
}

}

qreal contrast_ratio(const QColor& a, const QColor& b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor back_colour(const QChart& chart)
{
    return colour_of(chart.isPlotAreaBackgroundVisible() ? chart.plotAreaBackgroundBrush() : chart.backgroundBrush());
}

QColor series_colour(int index, const QColor& back)
{
    const auto size = static_cast<int>(kPalette.size());
    const int round = std::max(index, 0) / size;
    QColor colour(kPalette[static_cast<std::size_t>(std::max(index, 0) % size)]);
    if (round > 0)
        colour = colour.darker(100 + kDeeperPerRound * round);
    return standing_out(colour, back, kLeastContrast);
}

QColor label_colour(const QColor& series, const QColor& back)
{
    return standing_out(series, back, kLeastTextContrast);
}

}
