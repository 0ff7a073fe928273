#include "qtview/views/ChartControlView.h"

#include "platform/forms/Chart.h"
#include "qtview/Convert.h"
#include "qtview/ModelCall.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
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

}

ChartControlView::ChartControlView(FormWindow& window, forms::Chart& chart)
    : ControlView(window, chart)
    , m_chart(chart)
    , m_view(new QChartView(new QChart(), parent_widget()))
{
    // Made with its chart: a view made without one makes its own, which a
    // later setChart lets go without deleting.
    m_view->setRenderHint(QPainter::Antialiasing);
    adopt(m_view);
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

void ChartControlView::rebuild()
{
    QChart* chart = m_view->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis), delete axis;
    chart->setTitle(qstr(m_chart.title()));
    chart->legend()->setVisible(m_chart.show_legend());
    if (m_chart.chart_type() == forms::VtChChartType2dLine)
        add_lines();
    else
        add_bars();
}

void ChartControlView::add_bars()
{
    QChart* chart = m_view->chart();
    auto* bars = new QBarSeries();
    bool labels = false;
    for (int column = 1; column <= m_chart.column_count(); ++column) {
        auto* set = new QBarSet(qstr(m_chart.column_label(column)));
        for (int row = 1; row <= m_chart.row_count(); ++row)
            *set << m_chart.data(row, column);
        forms::DataPointLabel label = m_chart.data_point_label(column, -1);
        if (label.location_type != 0) {
            labels = true;
            set->setLabelColor(to_qcolor(label.text_color));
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
    auto* rows = new QBarCategoryAxis();
    for (int row = 1; row <= m_chart.row_count(); ++row)
        rows->append(qstr(m_chart.row_label(row)).isEmpty() ? QString::number(row) : qstr(m_chart.row_label(row)));
    chart->addAxis(rows, Qt::AlignBottom);
    bars->attachAxis(rows);
    auto* values = new QValueAxis();
    chart->addAxis(values, Qt::AlignLeft);
    bars->attachAxis(values);
    values->applyNiceNumbers();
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
        auto* axis = new QBarCategoryAxis();
        for (int row = 1; row <= m_chart.row_count(); ++row)
            axis->append(qstr(m_chart.row_label(row)).isEmpty() ? QString::number(row) : qstr(m_chart.row_label(row)));
        rows = axis;
    }
    chart->addAxis(rows, Qt::AlignBottom);
    auto* values = new QValueAxis();
    chart->addAxis(values, Qt::AlignLeft);
    double low = 0;
    double high = 0;
    for (int column = 1; column <= m_chart.column_count(); ++column) {
        auto* line = new QLineSeries();
        line->setName(qstr(m_chart.column_label(column)));
        for (int row = 1; row <= m_chart.row_count(); ++row) {
            double value = m_chart.data(row, column);
            low = std::min(low, value);
            high = std::max(high, value);
            line->append(numbered ? row : row - 1, value);
        }
        forms::DataPointLabel label = m_chart.data_point_label(column, -1);
        if (label.location_type != 0) {
            line->setPointLabelsVisible(true);
            line->setPointLabelsFormat(QStringLiteral("@yPoint"));
            line->setPointLabelsColor(to_qcolor(label.text_color));
            line->setPointLabelsFont(label_font(label.font_size));
        }
        QObject::connect(line, &QLineSeries::clicked, this, [this, column] { select_series(column); });
        chart->addSeries(line);
        line->attachAxis(rows);
        line->attachAxis(values);
    }
    values->setRange(low, high > low ? high : low + 1);
    values->applyNiceNumbers();
}

void ChartControlView::select_series(int series)
{
    if (!mirroring())
        to_model([&] { m_chart.user_select_series(series); });
}

}
