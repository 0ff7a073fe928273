// The colours of a chart's series stand out from the plot behind them and
// from each other, however many series there are.

#include "qtview/views/ChartColours.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QSet>

namespace qtview::chart_colours {
namespace {

// Forty series, more than the category breakdown's top twenty with ties,
// on the white of a chart, the grey of the windows, and dark plots.
TEST(ChartColoursTest, EverySeriesStandsOutFromThePlot)
{
    for (const QColor back : { QColor(Qt::white), QColor(0xE0, 0xE0, 0xE0), QColor(0, 0, 128), QColor(Qt::black) }) {
        SCOPED_TRACE(back.name().toStdString());
        for (int series = 0; series < 40; ++series) {
            const QColor colour = series_colour(series, back);
            EXPECT_GE(contrast_ratio(colour, back), kLeastContrast)
                << "series " << series + 1 << " is " << colour.name().toStdString();
        }
    }
}

TEST(ChartColoursTest, NoTwoSeriesShareAColour)
{
    QSet<QRgb> seen;
    for (int series = 0; series < 40; ++series) {
        const QRgb colour = series_colour(series, Qt::white).rgb();
        EXPECT_FALSE(seen.contains(colour)) << "series " << series + 1;
        seen.insert(colour);
    }
}

TEST(ChartColoursTest, ContrastRunsFromOneToTwentyOne)
{
    EXPECT_DOUBLE_EQ(contrast_ratio(Qt::white, Qt::white), 1.0);
    EXPECT_NEAR(contrast_ratio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrast_ratio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
}

}
}
