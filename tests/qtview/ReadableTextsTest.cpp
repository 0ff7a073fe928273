// Texts and pictures a person must be able to read: labels shown whole and
// in their colours, disabled buttons that look it, and charts whose labels,
// legend entries and empty bars stay readable and reachable.

#include "QtTestSupport.h"

#include "platform/forms/Chart.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Label.h"
#include "platform/forms/Picture.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "qtview/views/ChartControlView.h"
#include "support/ChartLabels.h"
#include "support/ReadableText.h"
#include "support/ScheduleChart.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsRectItem>
#include <QLegend>
#include <QLineSeries>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qtview::test {
namespace {

using keldor::testing::pixels_near;
using keldor::testing::place_in_window;
using keldor::testing::shows_whole;

constexpr forms::Color kGreen = forms::rgb(0, 128, 0);
const forms::Font kBold { .name = "Arial", .size = 8.25f, .bold = true };

// A prompt sized by its caption, a one-line label, and the texts of a
// disabled panel: one label enabled itself, one disabled.
struct frmTexts : forms::Form {
    frmTexts() : Form({ .name = "frmTexts", .width = 6000, .height = 3000, .back_color = forms::rgb(224, 224, 224) }) { }
    forms::Label& lblPrompt = add<forms::Label>({ .name = "lblPrompt", .left = 120, .top = 120, .width = 3000,
        .height = 195, .caption = "Enter a Description for this attachment:", .fore_color = forms::rgb(0, 0, 128),
        .font = kBold, .auto_size = true });
    forms::PictureBox& picPanel = add<forms::PictureBox>({ .name = "picPanel", .left = 120, .top = 600,
        .width = 5000, .height = 1200, .enabled = false, .back_color = forms::rgb(224, 224, 224), .border_style = 0 });
    forms::Label& lblStatus = add<forms::Label>({ .name = "lblStatus", .container = &picPanel, .left = 120,
        .top = 120, .width = 4000, .height = 255, .caption = "S U C C E S S F U L    L I N K !",
        .fore_color = kGreen, .font = kBold, .back_style = 0 });
    forms::Label& lblOff = add<forms::Label>({ .name = "lblOff", .container = &picPanel, .left = 120, .top = 600,
        .width = 4000, .height = 255, .caption = "N O   L I N K   A V A I L A B L E", .enabled = false,
        .font = kBold, .back_style = 0 });
};

class ReadableTextsTest : public QtViewTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        QtViewTest::SetUp();
        forms::screen().override_twips_per_pixel(GetParam());
    }

    FormWindow* show(forms::Form& form)
    {
        form.show();
        FormWindow* shown = m_driver->window_of(form);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
        settle();
        return shown;
    }

    QString picture(const char* name) const
    {
        return output_file(QStringLiteral("%1-%2tpp.png").arg(QLatin1String(name)).arg(GetParam()));
    }

    // A chart of SERIES lines, their values given by FILL, each showing its
    // points' values; shown, saved as NAME, and answered as drawn.
    QChart* show_labelled_lines(int series, const std::function<void(forms::Chart&)>& fill, const char* name);
};

TEST_P(ReadableTextsTest, AnAutoSizedLabelShowsItsWholeCaptionAndADisabledPanelsTextsKeepTheirColours)
{
    auto& form = forms::instance<frmTexts>();
    FormWindow* shown = show(form);
    EXPECT_TRUE(shows_whole(*m_driver, form.lblPrompt));
    form.lblPrompt.set_caption("Short:");
    settle();
    EXPECT_TRUE(shows_whole(*m_driver, form.lblPrompt));

    const QImage drawn = shown->grab().toImage();
    ASSERT_TRUE(drawn.save(picture("disabled-panel-texts")));
    // In the disabled panel the status still reads in its green; the
    // disabled label is a grey dark enough to read on the window's grey.
    EXPECT_GT(pixels_near(drawn, place_in_window(*m_driver, form.lblStatus), QColor(0, 128, 0)), 20);
    EXPECT_GT(pixels_near(drawn, place_in_window(*m_driver, form.lblOff), QColor(109, 109, 109), 30), 20);
}

// A red graphical button with a light glyph, as the lookup buttons are.
struct frmButtons : forms::Form {
    frmButtons() : Form({ .name = "frmButtons", .width = 3000, .height = 1500 }) { }
    forms::CommandButton& cmdLookup = add<forms::CommandButton>({ .name = "cmdLookup", .left = 120, .top = 120,
        .width = 420, .height = 320, .back_color = forms::rgb(143, 0, 21), .style = 1 });
};

TEST_P(ReadableTextsTest, ADisabledColouredButtonLooksDisabled)
{
    auto& form = forms::instance<frmButtons>();
    FormWindow* shown = show(form);
    const QRect place = place_in_window(*m_driver, form.cmdLookup);
    const QPoint fill = place.topLeft() + QPoint(3, 3);
    const QColor working = shown->grab().toImage().pixelColor(fill);
    EXPECT_EQ(working, QColor(143, 0, 21));
    form.cmdLookup.set_enabled(false);
    settle();
    const QImage drawn = shown->grab().toImage();
    ASSERT_TRUE(drawn.save(picture("disabled-lookup-button")));
    const QColor idle = drawn.pixelColor(fill);
    EXPECT_GT(std::abs(idle.red() - working.red()) + std::abs(idle.green() - working.green())
            + std::abs(idle.blue() - working.blue()),
        150)
        << "disabled " << qPrintable(idle.name()) << ", enabled " << qPrintable(working.name());
    EXPECT_GT(idle.green(), 100) << "faded towards grey, not darkened";
}

// Picture buttons as the item and template windows have them: a grey ABORT
// badge and a green SAVE badge, each a light word on its colour.
struct frmBadges : forms::Form {
    frmBadges() : Form({ .name = "frmBadges", .width = 3000, .height = 1500, .back_color = forms::rgb(224, 224, 224) }) { }
    forms::CommandButton& cmdAbort = add<forms::CommandButton>({ .name = "cmdAbort", .left = 120, .top = 120,
        .width = 580, .height = 480, .back_color = forms::kWhite, .style = 1 });
    forms::CommandButton& cmdSave = add<forms::CommandButton>({ .name = "cmdSave", .left = 840, .top = 120,
        .width = 580, .height = 480, .back_color = forms::rgb(224, 224, 224), .style = 1 });
};

std::string badge_file(const QString& name, const QColor& colour)
{
    QImage badge(32, 24, QImage::Format_ARGB32);
    badge.fill(colour);
    for (int x = 6; x < 26; x += 4)
        for (int y = 9; y < 15; ++y)
            badge.setPixelColor(x, y, Qt::white); // the strokes of the word
    const QString path = output_file(name + QStringLiteral("-badge.png"));
    badge.save(path);
    return path.toStdString();
}

int distance(const QColor& a, const QColor& b)
{
    return std::max({ std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()) });
}

// Disabled, a picture button's picture fades into the grey of a disabled
// control, whatever its colours: a grey badge that kept its look would pass
// for a button that works.
TEST_P(ReadableTextsTest, ADisabledPictureButtonFadesItsPicture)
{
    auto& form = forms::instance<frmBadges>();
    // A file of each scale's own: the scales run side by side.
    const QString scale = QString::number(GetParam());
    form.cmdAbort.set_picture(forms::load_picture(badge_file("abort-" + scale, QColor(0x6b, 0x6b, 0x6b))));
    form.cmdSave.set_picture(forms::load_picture(badge_file("save-" + scale, QColor(0x1b, 0x7f, 0x2a))));
    FormWindow* shown = show(form);
    const QColor disabled_grey(212, 208, 200);
    for (forms::CommandButton* button : { &form.cmdAbort, &form.cmdSave }) {
        SCOPED_TRACE(button->name());
        button->set_enabled(true);
        settle();
        const QImage working = shown->grab().toImage();
        button->set_enabled(false);
        settle();
        const QImage idle = shown->grab().toImage();
        ASSERT_TRUE(idle.save(picture(("disabled-" + button->name()).c_str())));
        // The picture's inside, centred on the button (its edges blend into the frame).
        const QRect place = place_in_window(*m_driver, *button);
        const QRect inside = QRect(place.center() - QPoint(14, 10), QSize(28, 20));
        int darkest_kept = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const int own = distance(working.pixelColor(x, y), disabled_grey);
                const int left = distance(idle.pixelColor(x, y), disabled_grey);
                darkest_kept = std::max(darkest_kept, left - own * 2 / 5);
            }
        EXPECT_LE(darkest_kept, 4) << "the disabled picture keeps more than two fifths of its own colours";
    }
}

struct frmChart : forms::Form {
    frmChart() : Form({ .name = "frmChart", .width = 10950, .height = 6500 }) { }
    forms::Chart& m1 = add<forms::Chart>({ .name = "m1", .left = 120, .top = 120, .width = 10590,
        .height = 5645 });
};

// 21 categories by count, largest first, the last with no items.
void fill_categories(forms::Chart& chart)
{
    chart.set_column_count(21);
    chart.set_row_count(1);
    for (int k = 1; k <= 21; ++k) {
        chart.set_column_label(k, "CATEGORY " + std::to_string(k) + (k == 21 ? " PUMPS" : ""));
        chart.set_data(1, k, 21 - k);
        chart.set_data_point_label(k, -1, { .location_type = 1, .component = 1, .font_size = 7.0f });
    }
    chart.set_title("Category Breakdown");
    chart.set_show_legend(true);
}

TEST_P(ReadableTextsTest, EveryCategoryOfABarChartIsNamedAndCanBeSelectedAlsoWithNoItems)
{
    auto& form = forms::instance<frmChart>();
    fill_categories(form.m1);
    std::vector<int> selected;
    form.m1.on_series_selected = [&](int series) { selected.push_back(series); };
    FormWindow* shown = show(form);
    auto* view = static_cast<ChartControlView*>(shown->view_of(form.m1));
    QChart* chart = view->chart();
    settle();
    ASSERT_TRUE(shown->grab().save(picture("category-chart-21")));

    // The empty category shows its count, "0", above its bar's base.
    auto* bars = static_cast<QBarSeries*>(chart->series().front());
    QGraphicsSimpleTextItem* zero = nullptr;
    for (QGraphicsItem* item : chart->childItems())
        if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item); text && text->text() == QStringLiteral("0"))
            zero = text;
    ASSERT_NE(zero, nullptr) << "no \"0\" label";
    const qreal width = bars->barWidth();
    const QPointF base = chart->mapToPosition(QPointF(-width / 2 + 20.5 / 21 * width, 0), bars);
    EXPECT_NEAR(zero->mapToScene(zero->boundingRect().center()).x(), base.x(), 3);
    EXPECT_LT(zero->mapToScene(zero->boundingRect().bottomLeft()).y(), base.y());
    EXPECT_GT(zero->mapToScene(zero->boundingRect().topLeft()).y(), base.y() - 30);

    // A click at its place selects it, as a click on a bar does.
    auto* chart_view = static_cast<QChartView*>(view->widget());
    const QPoint at = chart_view->mapFromScene(chart->mapToScene(base - QPointF(0, 10)));
    QTest::mouseClick(chart_view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(selected, std::vector<int> { 21 });

    // The legend names every category, each whole inside the chart and
    // clear of the others and of the plot; a click on a name selects it.
    QList<QGraphicsSimpleTextItem*> names;
    for (QGraphicsItem* item : chart->childItems())
        for (QGraphicsItem* inner : item->childItems())
            if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(inner); text && text->isVisible())
                names.append(text);
    ASSERT_EQ(names.size(), 21);
    QList<QRectF> places;
    for (QGraphicsSimpleTextItem* name : names) {
        const QRectF place = name->mapRectToItem(chart, name->boundingRect());
        EXPECT_TRUE(chart->rect().contains(place)) << name->text().toStdString();
        EXPECT_FALSE(chart->plotArea().intersects(place)) << name->text().toStdString();
        for (const QRectF& other : places)
            EXPECT_FALSE(other.intersects(place)) << name->text().toStdString();
        places.append(place);
    }
    EXPECT_FALSE(chart->legend()->isVisible()) << "the chart's own legend has no room for the names";
    QGraphicsSimpleTextItem* pumps = names.back();
    ASSERT_EQ(pumps->text(), QStringLiteral("CATEGORY 21 PUMPS"));
    const QPoint on_name = chart_view->mapFromScene(pumps->mapToScene(pumps->boundingRect().center()));
    QTest::mouseClick(chart_view->viewport(), Qt::LeftButton, {}, on_name);
    EXPECT_EQ(selected, (std::vector<int> { 21, 21 }));
}

QChart* ReadableTextsTest::show_labelled_lines(
    int series, const std::function<void(forms::Chart&)>& fill, const char* name)
{
    auto& form = forms::instance<frmChart>();
    form.m1.set_chart_type(forms::VtChChartType2dLine);
    form.m1.set_column_count(series);
    fill(form.m1);
    for (int s = 1; s <= series; ++s)
        form.m1.set_data_point_label(
            s, -1, { .location_type = 6, .component = 1, .font_size = 7.0f, .text_color = std::nullopt });
    FormWindow* shown = show(form);
    QChart* chart = static_cast<ChartControlView*>(shown->view_of(form.m1))->chart();
    settle();
    EXPECT_TRUE(shown->grab().save(picture(name)));
    return chart;
}

TEST_P(ReadableTextsTest, ALongLineChartThinsItsAxisAndValueLabelsToWhatFits)
{
    QChart* chart = show_labelled_lines(
        3, [](forms::Chart& m1) { keldor::testing::fill_straight_line_schedule(m1, 44, 12500, 280); }, "line-chart-44");

    // Along the bottom: every k-th period, each label with room for itself.
    auto* rows = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).front());
    ASSERT_NE(rows, nullptr);
    const QStringList shown_rows = rows->categoriesLabels();
    ASSERT_GE(shown_rows.size(), 4);
    EXPECT_LT(shown_rows.size(), 44);
    EXPECT_EQ(shown_rows.front(), QStringLiteral("1"));
    const qreal per_point = chart->plotArea().width() / 44;
    const int step = shown_rows[1].toInt() - shown_rows[0].toInt();
    EXPECT_GE(step * per_point, QFontMetricsF(rows->labelsFont()).horizontalAdvance(QStringLiteral("44")));

    // Value labels: some of each line are shown, each in its line's colour,
    // and no two shown overlap.
    keldor::testing::expect_point_labels_readable(*chart);
    const QList<QColor> colours = keldor::testing::line_colours(*chart);
    std::vector<int> visible(3);
    for (const keldor::testing::PointLabel& label : keldor::testing::shown_point_labels(*chart))
        ++visible[keldor::testing::nearest_series(label.colour, colours)];
    for (int line = 0; line < 3; ++line) {
        EXPECT_GT(visible[line], 1) << "line " << line;
        EXPECT_LT(visible[line], 44) << "line " << line;
    }
}

// The periods' numbers along a chart's bottom are thinned so that each one
// shown has room for itself whole at every width a chart may take; none is
// cut short to "...".
TEST_P(ReadableTextsTest, ThePeriodsAlongTheBottomShowWholeAtEveryWidth)
{
    auto& form = forms::instance<frmChart>();
    form.m1.set_chart_type(forms::VtChChartType2dLine);
    form.m1.set_column_count(3);
    keldor::testing::fill_straight_line_schedule(form.m1, 44, 12500, 280);
    FormWindow* shown = show(form);
    QChart* chart = static_cast<ChartControlView*>(shown->view_of(form.m1))->chart();
    for (forms::Twips width = 5000; width <= 10590; width += 215) {
        form.m1.set_width(width);
        settle();
        QStringList cut;
        for (QGraphicsItem* item : chart->scene()->items()) {
            const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
            if (text && text->isVisible() && text->toPlainText().endsWith(QStringLiteral("...")))
                cut.append(text->toPlainText());
        }
        EXPECT_TRUE(cut.isEmpty()) << width << " twips wide: " << cut.join(QStringLiteral(", ")).toStdString();
    }
}

// A long steep schedule, a fifth of what is left taken each period for 44
// periods: the lines fall and climb steeply from their first points and
// run close together later. The value labels are kept clear of every line,
// and thinned out, never moved aside: each line still shows labels, fewer
// than its points, and every label shown stands straight over or under a
// point of its own line and shows that point's value.
TEST_P(ReadableTextsTest, ALongSteepScheduleThinsItsValueLabelsClearOfTheLines)
{
    QChart* chart = show_labelled_lines(
        3, [](forms::Chart& m1) { keldor::testing::fill_fixed_percentage_schedule(m1, 44, 162594, 20); },
        "line-chart-44-steep");

    keldor::testing::expect_point_labels_readable(*chart);
    const QList<QColor> colours = keldor::testing::line_colours(*chart);
    std::vector<int> per_line(3);
    for (const keldor::testing::PointLabel& label : keldor::testing::shown_point_labels(*chart)) {
        const keldor::testing::LabelledPoint labelled = keldor::testing::point_of(*chart, label, colours);
        ++per_line[labelled.line];
        ASSERT_TRUE(labelled.point) << label.text.toStdString() << " stands over no point of line " << labelled.line;
        EXPECT_EQ(label.text, QString::number(labelled.value)) << "a label of line " << labelled.line;
    }
    for (int line = 0; line < 3; ++line) {
        EXPECT_GT(per_line[line], 4) << "line " << line;
        EXPECT_LT(per_line[line], 44) << "line " << line;
    }
}

// The texts a chart draws whose place along the bottom lies within the plot
// area and which read as numbers: the value labels of its bars.
QList<QRectF> value_labels(QChart& chart)
{
    QList<QRectF> labels;
    const QRectF plot = chart.mapRectToScene(chart.plotArea());
    for (QGraphicsItem* item : chart.scene()->items()) {
        QString text;
        if (auto* simple = dynamic_cast<QGraphicsSimpleTextItem*>(item))
            text = simple->text();
        else if (auto* rich = dynamic_cast<QGraphicsTextItem*>(item))
            text = rich->toPlainText();
        const QRectF place = item->sceneBoundingRect();
        bool number = false;
        text.toDouble(&number);
        if (number && item->isVisible() && place.center().x() > plot.left() && place.center().x() < plot.right()
            && place.center().y() < plot.bottom())
            labels.append(place);
    }
    return labels;
}

// The texts drawn left of the plot area: the value axis's labels.
QStringList value_axis_labels(QChart& chart)
{
    QStringList texts;
    const QRectF plot = chart.mapRectToScene(chart.plotArea());
    for (QGraphicsItem* item : chart.scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (text && text->isVisible() && item->sceneBoundingRect().right() < plot.left())
            texts.append(text->toPlainText());
    }
    return texts;
}

// Twenty categories of some eight thousand items each: each bar's count is
// drawn whole inside the plot, clear of its neighbours' counts, and the
// count axis reads in whole numbers.
TEST_P(ReadableTextsTest, BarCountsOfTwentyCategoriesNeitherRunTogetherNorLeaveThePlot)
{
    auto& form = forms::instance<frmChart>();
    form.m1.set_column_count(20);
    form.m1.set_row_count(1);
    for (int k = 1; k <= 20; ++k) {
        form.m1.set_column_label(k, "CATEGORY " + std::to_string(k));
        form.m1.set_data(1, k, 8000 - k);
        form.m1.set_data_point_label(k, -1, { .location_type = 1, .component = 1, .font_size = 7.0f });
    }
    form.m1.set_show_legend(true);
    FormWindow* shown = show(form);
    QChart* chart = static_cast<ChartControlView*>(shown->view_of(form.m1))->chart();
    settle();
    ASSERT_TRUE(shown->grab().save(picture("category-chart-8000")));

    const QRectF plot = chart->mapRectToScene(chart->plotArea());
    const QList<QRectF> labels = value_labels(*chart);
    ASSERT_EQ(labels.size(), 20);
    for (int i = 0; i < labels.size(); ++i) {
        EXPECT_TRUE(plot.contains(labels[i])) << "label " << i << " leaves the plot";
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(labels[i].intersects(labels[j])) << "labels " << j << " and " << i << " overlap";
    }
    const QStringList axis = value_axis_labels(*chart);
    EXPECT_GE(axis.size(), 3);
    for (const QString& text : axis)
        EXPECT_FALSE(text.contains(u'.')) << text.toStdString();
}

// A schedule whose first values lie near the top of the value axis: the
// value labels shown lie inside the plot, whole, none over another.
TEST_P(ReadableTextsTest, LineValueLabelsNearTheTopStayInsideThePlot)
{
    auto& form = forms::instance<frmChart>();
    form.m1.set_chart_type(forms::VtChChartType2dLine);
    form.m1.set_column_count(1);
    const double values[] = { 999, 985, 970, 940, 900, 850, 790, 720, 640, 550, 450, 340 };
    form.m1.set_row_count(12);
    for (int row = 1; row <= 12; ++row) {
        form.m1.set_row_label(row, std::to_string(row));
        form.m1.set_data(row, 1, values[row - 1]);
    }
    form.m1.set_data_point_label(1, -1, { .location_type = 6, .component = 1, .font_size = 7.0f });
    FormWindow* shown = show(form);
    QChart* chart = static_cast<ChartControlView*>(shown->view_of(form.m1))->chart();
    settle();
    ASSERT_TRUE(shown->grab().save(picture("line-chart-near-top")));

    EXPECT_GE(keldor::testing::expect_point_labels_readable(*chart), 4);
    for (const QString& text : value_axis_labels(*chart))
        EXPECT_FALSE(text.contains(u'.')) << text.toStdString();
}

// Three lines that meet: the second and third hold the same values, and
// all three pass through one point. Every point's value label is shown, in
// its line's colour, none over another, each straight over or under its
// point and at most two labels' heights from it.
TEST_P(ReadableTextsTest, ValueLabelsOfLinesThatMeetAreMovedApartNotLeftOut)
{
    QChart* chart = show_labelled_lines(
        3,
        [](forms::Chart& m1) {
            const double values[3][6] = { { 100, 500, 700, 800, 900, 1000 }, { 1000, 800, 700, 500, 300, 100 },
                { 1000, 800, 700, 500, 300, 100 } };
            m1.set_row_count(6);
            for (int row = 1; row <= 6; ++row)
                for (int series = 1; series <= 3; ++series)
                    m1.set_data(row, series, values[series - 1][row - 1]);
        },
        "line-chart-meeting");

    EXPECT_EQ(keldor::testing::expect_point_labels_readable(*chart), 18);
    const QList<QColor> colours = keldor::testing::line_colours(*chart);
    std::vector<int> per_line(3);
    for (const keldor::testing::PointLabel& label : keldor::testing::shown_point_labels(*chart)) {
        const keldor::testing::LabelledPoint labelled = keldor::testing::point_of(*chart, label, colours);
        ++per_line[labelled.line];
        ASSERT_TRUE(labelled.point) << label.text.toStdString() << " lies over no point";
        EXPECT_EQ(label.text, QString::number(labelled.value)) << "a label of line " << labelled.line;
        const qreal from_point = std::abs(label.place.center().y() - labelled.point->y());
        EXPECT_LE(from_point, 2.5 * label.place.height()) << label.text.toStdString() << " strays from its point";
    }
    EXPECT_EQ(per_line, (std::vector<int> { 6, 6, 6 }));
}

INSTANTIATE_TEST_SUITE_P(Scales, ReadableTextsTest, ::testing::Values(15, 12));

}
}
