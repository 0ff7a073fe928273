#include "qtview/views/ChartControlView.h"

#include "platform/forms/Chart.h"
#include "qtview/Convert.h"
#include "qtview/ModelCall.h"
#include "qtview/views/ChartColours.h"
#include "qtview/views/ChartFitting.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>

#include <algorithm>

namespace qtview {

namespace {

QAbstractBarSeries::LabelsPosition position_of(int location_type)
{
    switch (location_type) {
    case 3: return QAbstractBarSeries::LabelsCenter;
    case 4: return QAbstractBarSeries::LabelsInsideBase;
    case 5: return QAbstractBarSeries::LabelsInsideEnd;
    default: return QAbstractBarSeries::LabelsOutsideEnd;
    }
}

// The most points whose labels the bottom axis lists one by one.
constexpr int kMostCategories = 60;

QFont label_font(float size)
{
    forms::Font font;
    font.name = "Arial";
    font.size = size;
    return to_qfont(font);
}

// A data-point label without a colour of its own takes that of its series,
// made deep enough to be read as a small text on BACK.
QColor label_colour(const forms::DataPointLabel& label, const QColor& series, const QColor& back)
{
    return label.text_color ? to_qcolor(*label.text_color) : chart_colours::label_colour(series, back);
}

}

ChartControlView::ChartControlView(FormWindow& window, forms::Chart& chart)
    : ControlView(window, chart)
    , m_chart(chart)
    , m_view(new QChartView(new QChart(), parent_widget()))
{
    // Made with its chart: a view made without one makes its own, which a
    // later setChart lets go without deleting.
    m_view->setRenderHint(QPainter::Antialiasing);
    // A series draws its value labels beyond the area it reports as its
    // own: where only that area was drawn again, a label taken away would
    // stay on the screen in pieces. The chart is drawn again whole.
    m_view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    adopt(m_view);
    watch(m_view->viewport());
    QObject::connect(m_view->chart(), &QChart::plotAreaChanged, this, [this] { fit_texts(); });
    rebuild();
}

QChart* ChartControlView::chart() const
{
    return m_view->chart();
}

void ChartControlView::sync_kind(forms::Property property)
{
    if (property != forms::Property::Items && property != forms::Property::Style && property != forms::Property::Caption)
        return;
    if (m_rebuild_posted)
        return;
    m_rebuild_posted = true;
    QMetaObject::invokeMethod(this, [this] {
        m_rebuild_posted = false;
        if (!detached())
            rebuild();
    }, Qt::QueuedConnection);
}

void ChartControlView::apply_geometry()
{
    ControlView::apply_geometry();
    show_legend();
}

void ChartControlView::rebuild()
{
    QChart* chart = m_view->chart();
    qDeleteAll(m_zero_labels);
    m_zero_labels.clear();
    qDeleteAll(m_point_labels);
    m_point_labels.clear();
    m_line_labels.clear();
    m_lines.clear();
    m_row_labels.clear();
    m_row_label_step = 0;
    m_labelled_high.reset();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis), delete axis;
    chart->setTitle(qstr(m_chart.title()));
    if (m_chart.chart_type() == forms::VtChChartType2dLine)
        add_lines();
    else
        add_bars();
    show_legend();
    fit_texts();
}

void ChartControlView::add_bars()
{
    QChart* chart = m_view->chart();
    auto* bars = new QBarSeries();
    bool labels = false;
    QList<qreal> all;
    for (int column = 1; column <= m_chart.column_count(); ++column) {
        auto* set = new QBarSet(qstr(m_chart.column_label(column)));
        for (int row = 1; row <= m_chart.row_count(); ++row) {
            *set << m_chart.data(row, column);
            all.append(m_chart.data(row, column));
        }
        forms::DataPointLabel label = m_chart.data_point_label(column, -1);
        if (label.location_type != 0) {
            labels = true;
            set->setLabelFont(label_font(label.font_size));
            bars->setLabelsPosition(position_of(label.location_type));
        }
        bars->append(set);
    }
    bars->setLabelsVisible(labels);
    QObject::connect(bars, &QBarSeries::clicked, this, [this, bars](int, QBarSet* set) {
        select_series(static_cast<int>(bars->barSets().indexOf(set)) + 1);
    });
    chart->addSeries(bars);
    const QColor back = chart_colours::back_colour(*chart);
    const QList<QBarSet*> sets = bars->barSets();
    for (int i = 0; i < sets.size(); ++i) {
        const QColor colour = chart_colours::series_colour(i, back);
        sets[i]->setColor(colour);
        sets[i]->setBorderColor(colour);
        sets[i]->setLabelColor(label_colour(m_chart.data_point_label(i + 1, -1), colour, back));
    }
    auto* rows = new QBarCategoryAxis();
    for (int row = 1; row <= m_chart.row_count(); ++row)
        rows->append(qstr(m_chart.row_label(row)).isEmpty() ? QString::number(row) : qstr(m_chart.row_label(row)));
    chart->addAxis(rows, Qt::AlignBottom);
    bars->attachAxis(rows);
    auto* values = new QValueAxis();
    chart->addAxis(values, Qt::AlignLeft);
    bars->attachAxis(values);
    m_values = values;
    span_values(all);
    if (labels && !all.isEmpty())
        m_labelled_high = m_high;
    m_bars = bars;
    m_zero_labels = chart_fitting::label_zero_bars(*chart, *bars);
    select_from_legend();
}

void ChartControlView::add_lines()
{
    QChart* chart = m_view->chart();
    // A category per point lays out a text per point, which long series
    // (thousands of periods) cannot afford; they get a numbered axis.
    const bool numbered = m_chart.row_count() > kMostCategories;
    QAbstractAxis* rows = nullptr;
    if (numbered) {
        auto* axis = new QValueAxis();
        axis->setRange(1, m_chart.row_count());
        axis->setLabelFormat(QStringLiteral("%d"));
        rows = axis;
    } else {
        for (int row = 1; row <= m_chart.row_count(); ++row)
            m_row_labels.append(
                qstr(m_chart.row_label(row)).isEmpty() ? QString::number(row) : qstr(m_chart.row_label(row)));
        m_rows = new QCategoryAxis();
        chart_fitting::fill_axis_labels(*m_rows, m_row_labels, 1);
        rows = m_rows;
    }
    chart->addAxis(rows, Qt::AlignBottom);
    auto* values = new QValueAxis();
    chart->addAxis(values, Qt::AlignLeft);
    QList<qreal> all;
    for (int column = 1; column <= m_chart.column_count(); ++column) {
        auto* line = new QLineSeries();
        line->setName(qstr(m_chart.column_label(column)));
        for (int row = 1; row <= m_chart.row_count(); ++row) {
            double value = m_chart.data(row, column);
            all.append(value);
            line->append(numbered ? row : row - 1, value);
        }
        QObject::connect(line, &QLineSeries::clicked, this, [this, column] { select_series(column); });
        chart->addSeries(line);
        const QColor back = chart_colours::back_colour(*chart);
        const QColor colour = chart_colours::series_colour(column - 1, back);
        line->setColor(colour);
        forms::DataPointLabel label = m_chart.data_point_label(column, -1);
        if (label.location_type != 0) {
            if (m_chart.row_count() > 0) {
                const qreal line_high = *std::max_element(all.end() - m_chart.row_count(), all.end());
                m_labelled_high = std::max(m_labelled_high.value_or(line_high), line_high);
            }
            m_line_labels.append({ line, label_font(label.font_size), label_colour(label, colour, back) });
        }
        line->attachAxis(rows);
        line->attachAxis(values);
        m_lines.append(line);
    }
    m_values = values;
    span_values(all);
    select_from_legend();
}

// The value axis spans the values from 0 at least, in whole numbers when
// they all are.
void ChartControlView::span_values(const QList<qreal>& values)
{
    m_whole = chart_fitting::all_whole(values);
    m_low = std::min<qreal>(0, values.isEmpty() ? 0 : *std::min_element(values.begin(), values.end()));
    m_high = values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
    chart_fitting::span_value_axis(*m_view->chart(), *m_values, m_low, m_high, m_whole);
}

// A legend entry stands for its series: clicking it selects the series,
// also one whose bar has no height.
void ChartControlView::select_from_legend()
{
    const QList<QLegendMarker*> markers = m_view->chart()->legend()->markers();
    for (int i = 0; i < markers.size(); ++i)
        QObject::connect(markers[i], &QLegendMarker::clicked, this, [this, i] { select_series(i + 1); });
}

void ChartControlView::fit_texts()
{
    QChart* chart = m_view->chart();
    if (chart->plotArea().isEmpty())
        return;
    // Room above the highest labelled value first: it moves every point.
    qreal room = 0;
    if (m_bars)
        room = chart_fitting::fit_bar_labels(*chart, *m_bars);
    else if (!m_line_labels.isEmpty())
        room = chart_fitting::room_above_point(m_line_labels.front().font);
    if (m_values) {
        const qreal top = m_labelled_high && room > 0
            ? std::max(m_high, chart_fitting::top_with_room(*chart, m_low, *m_labelled_high, room))
            : m_high;
        chart_fitting::span_value_axis(*chart, *m_values, m_low, top, m_whole);
    }
    if (m_bars)
        chart_fitting::place_zero_bar_labels(*chart, *m_bars, m_zero_labels);
    if (m_rows) {
        const int step = chart_fitting::axis_label_step(*m_rows, m_row_labels, chart->plotArea().width());
        // Refilling the axis lays the chart out again: only when it changes.
        if (step != m_row_label_step) {
            m_row_label_step = step;
            chart_fitting::fill_axis_labels(*m_rows, m_row_labels, step);
        }
    }
    chart_fitting::show_point_labels(
        *chart, m_line_labels, chart_fitting::place_point_labels(*chart, m_line_labels), m_point_labels);
}

void ChartControlView::show_legend()
{
    m_legend.show(*chart(), series_names(), series_colours(), m_view->size(), m_chart.show_legend());
}

QList<QColor> ChartControlView::series_colours() const
{
    QList<QColor> colours;
    if (m_bars)
        for (QBarSet* set : m_bars->barSets())
            colours.append(set->color());
    for (QLineSeries* line : m_lines)
        colours.append(line->color());
    return colours;
}

QList<QString> ChartControlView::series_names() const
{
    QList<QString> names;
    for (int column = 1; column <= m_chart.column_count(); ++column)
        names.append(qstr(m_chart.column_label(column)));
    return names;
}

// The chart picks out a bar only where it draws one: a click in the place
// of a bar of no height selects that bar's series here, as does a click on
// an entry of the side legend.
bool ChartControlView::mouse_released(QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return ControlView::mouse_released(event);
    const QPointF scene = m_view->mapToScene(m_view->viewport()->mapFromGlobal(event.globalPosition().toPoint()));
    const QPointF at = chart()->mapFromScene(scene);
    if (const int entry = m_legend.entry_at(at); entry >= 0) {
        select_series(entry + 1);
    } else if (m_bars) {
        const chart_fitting::BarPlace place = chart_fitting::bar_at(*chart(), *m_bars, at);
        if (place.set >= 0 && m_bars->barSets()[place.set]->at(place.row) == 0.0)
            select_series(place.set + 1);
    }
    return ControlView::mouse_released(event);
}

void ChartControlView::select_series(int series)
{
    if (!mirroring())
        to_model([&] { m_chart.user_select_series(series); });
}

}
