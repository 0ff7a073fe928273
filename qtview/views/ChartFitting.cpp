#include "qtview/views/ChartFitting.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QHash>
#include <QLineF>
#include <QLineSeries>
#include <QValueAxis>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <optional>

namespace qtview::chart_fitting {

namespace {

// How far the chart draws a point's value label above the point, and the
// room kept between two labels.
constexpr qreal kLabelLift = 4;
constexpr qreal kLabelGap = 4;
// The share of its row's width the bars of a row take, and the most they
// take to give upright labels room.
constexpr qreal kBarWidth = 0.5;
constexpr qreal kWidestBars = 0.9;
// The most steps a whole-number value axis is divided into.
constexpr qreal kMostSteps = 8;

// The step of a whole-number axis spanning SPAN: 1, 2 or 5 times a power of
// ten, the smallest giving at most MOST_STEPS steps.
qreal whole_step(qreal span, qreal most_steps)
{
    for (qreal power = 1;; power *= 10)
        for (const qreal multiple : { 1.0, 2.0, 5.0 })
            if (std::ceil(span / (multiple * power)) <= most_steps)
                return multiple * power;
}

// The height a value label in FONT takes: its text, drawn in whole
// pixels, and a pixel apart from the next.
qreal label_height(const QFont& font)
{
    return std::ceil(QFontMetricsF(font).height()) + 1;
}

QString bar_label(qreal value)
{
    return QString::number(value);
}

// The places taken by the labels shown so far, kept by the columns of the
// plot they cross, so that a label of a long line is checked against its
// neighbours only.
class TakenPlaces {
public:
    explicit TakenPlaces(qreal left)
        : m_left(left)
    {
    }

    bool free(const QRectF& place) const
    {
        for (int column = column_of(place.left()); column <= column_of(place.right()); ++column)
            for (const QRectF& taken : m_columns.value(column))
                if (taken.intersects(place))
                    return false;
        return true;
    }

    void take(const QRectF& place)
    {
        for (int column = column_of(place.left()); column <= column_of(place.right()); ++column)
            m_columns[column].append(place);
    }

private:
    static constexpr qreal kColumnWidth = 40;
    int column_of(qreal x) const { return static_cast<int>(std::floor((x - m_left) / kColumnWidth)); }

    qreal m_left;
    QHash<int, QList<QRectF>> m_columns;
};

// The lines of a chart as drawn, each a row of points in the chart's
// coordinates from left to right, so that the few segments running past a
// place are found by halving, not by going over every segment of a long
// line.
class DrawnLines {
public:
    explicit DrawnLines(QChart& chart)
    {
        for (QAbstractSeries* series : chart.series()) {
            auto* line = qobject_cast<QLineSeries*>(series);
            if (!line || !line->isVisible() || line->count() == 0)
                continue;
            Drawn drawn;
            drawn.series = line;
            drawn.half_pen = line->pen().widthF() / 2;
            const QList<QPointF> points = line->points();
            drawn.points.reserve(points.size());
            for (const QPointF& point : points)
                drawn.points.append(chart.mapToPosition(point, line));
            m_lines.append(drawn);
        }
    }

    // Whether a segment of any line runs through PLACE.
    bool cross(const QRectF& place) const
    {
        for (const Drawn& line : m_lines) {
            const QRectF reach = place.adjusted(-line.half_pen, -line.half_pen, line.half_pen, line.half_pen);
            const QList<QPointF>& p = line.points;
            // The first point right of the place's left edge ends the first
            // segment that can reach into it.
            const auto first = std::lower_bound(
                p.begin(), p.end(), reach.left(), [](const QPointF& point, qreal x) { return point.x() < x; });
            qsizetype i = std::max<qsizetype>(0, (first - p.begin()) - 1);
            for (; i < p.size() && p[i].x() <= reach.right(); ++i) {
                const QPointF& from = p[i];
                const QPointF& to = i + 1 < p.size() ? p[i + 1] : p[i];
                if (segment_crosses(from, to, reach))
                    return true;
            }
        }
        return false;
    }

    // Whether a line other than OWN runs between the point AT (of OWN) and
    // PLACE straight over or under it: a reader ties a label to the line
    // next to it, so one placed beyond another line reads as that line's.
    // A line through the point itself, where lines meet, is beside the
    // label as much as its own.
    bool between(const QLineSeries* own, const QPointF& at, const QRectF& place) const
    {
        const qreal near = place.center().y() < at.y() ? place.bottom() : place.top();
        for (const Drawn& line : m_lines) {
            if (line.series == own)
                continue;
            const std::optional<qreal> y = line.y_at(at.x());
            if (y && std::abs(*y - at.y()) > line.half_pen && std::min(near, at.y()) < *y
                && *y < std::max(near, at.y()))
                return true;
        }
        return false;
    }

private:
    struct Drawn {
        const QLineSeries* series = nullptr;
        QList<QPointF> points;
        qreal half_pen = 0;

        // Where the line is drawn at X, if it reaches there.
        std::optional<qreal> y_at(qreal x) const
        {
            if (x < points.front().x() || x > points.back().x())
                return std::nullopt;
            const auto right = std::lower_bound(
                points.begin(), points.end(), x, [](const QPointF& point, qreal at) { return point.x() < at; });
            if (right->x() == x || right == points.begin())
                return right->y();
            const QPointF& left = *(right - 1);
            return left.y() + (right->y() - left.y()) * (x - left.x()) / (right->x() - left.x());
        }
    };

    static bool segment_crosses(const QPointF& from, const QPointF& to, const QRectF& place)
    {
        if (place.contains(from) || place.contains(to))
            return true;
        const QLineF segment(from, to);
        const QLineF edges[] = { { place.topLeft(), place.topRight() }, { place.topRight(), place.bottomRight() },
            { place.bottomRight(), place.bottomLeft() }, { place.bottomLeft(), place.topLeft() } };
        return std::any_of(std::begin(edges), std::end(edges),
            [&](const QLineF& edge) { return segment.intersects(edge, nullptr) == QLineF::BoundedIntersection; });
    }

    QList<Drawn> m_lines;
};

// The places a label may take, nearest its point first: ABOVE (just over
// the point) moved down to just under the point, then one label's height
// further up and further down, then two. Lines drawn steeply through the
// point take the nearest places of up to three labels there.
QList<QRectF> places_near(const QRectF& above)
{
    const qreal h = above.height();
    const qreal under = h + 2 * kLabelLift;
    const qreal step = h + kLabelGap;
    return { above, above.translated(0, under), above.translated(0, -step), above.translated(0, under + step),
        above.translated(0, -2 * step), above.translated(0, under + 2 * step) };
}

// Where a label's text is drawn in its place: the place keeps a gap beside
// the text and a pixel under it.
QRectF text_of(const QRectF& place)
{
    return place.adjusted(kLabelGap / 2, 0, -kLabelGap / 2, -1);
}

bool inside(const QRectF& plot, const QRectF& place)
{
    return place.left() >= plot.left() && place.right() <= plot.right() && place.top() >= plot.top()
        && place.bottom() <= plot.bottom();
}

}

QString value_text(qreal value)
{
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value);
}

bool all_whole(const QList<qreal>& values)
{
    return std::all_of(values.begin(), values.end(), [](qreal v) { return v == std::floor(v) && std::abs(v) < 1e15; });
}

void span_value_axis(const QChart& chart, QValueAxis& axis, qreal low, qreal high, bool whole)
{
    if (!whole) {
        axis.setRange(low, high > low ? high : low + 1);
        axis.applyNiceNumbers();
        return;
    }
    // Each step a few label heights apart, so that the axis shows every label.
    const qreal label_height = QFontMetricsF(axis.labelsFont()).height();
    const qreal plot_height = chart.plotArea().height();
    const qreal most_steps
        = plot_height > 0 ? std::clamp(std::floor(plot_height / (2.5 * label_height)), 1.0, kMostSteps) : kMostSteps;
    const qreal step = whole_step(std::max<qreal>(high - low, 1), most_steps);
    const qreal bottom = std::floor(low / step) * step;
    qreal top = std::ceil(high / step) * step;
    if (top <= bottom)
        top = bottom + step;
    axis.setRange(bottom, top);
    axis.setTickType(QValueAxis::TicksFixed);
    axis.setTickCount(static_cast<int>(std::lround((top - bottom) / step)) + 1);
    axis.setMinorTickCount(0);
    axis.setLabelFormat(QStringLiteral("%d"));
}

qreal room_above_point(const QFont& font)
{
    return label_height(font) + kLabelLift;
}

qreal top_with_room(const QChart& chart, qreal low, qreal highest, qreal need)
{
    const qreal height = chart.plotArea().height();
    if (highest <= low || height <= 2 * need)
        return highest;
    const qreal share = need / height;
    return (highest - share * low) / (1 - share);
}

qreal fit_bar_labels(QChart& chart, QBarSeries& bars)
{
    if (!bars.isLabelsVisible() || bars.count() == 0)
        return 0;
    qreal widest = 0;
    qreal tallest = 0;
    int rows = 1;
    for (QBarSet* set : bars.barSets()) {
        const QFontMetricsF metrics(set->labelFont());
        tallest = std::max(tallest, metrics.height());
        rows = std::max(rows, static_cast<int>(set->count()));
        for (int row = 0; row < set->count(); ++row)
            widest = std::max(widest, metrics.horizontalAdvance(bar_label(set->at(row))));
    }
    // Upright labels stand side by side a label's height apart: the bars
    // take more of their row's width (up to most of it) to give them that.
    const qreal row_width = chart.plotArea().width() / rows;
    const qreal upright_width = (tallest + kLabelGap) * bars.count() / row_width;
    const bool upright = widest + kLabelGap > row_width * kBarWidth / bars.count();
    bars.setBarWidth(upright ? std::clamp(upright_width, kBarWidth, kWidestBars) : kBarWidth);
    bars.setLabelsAngle(upright ? -90 : 0);
    if (bars.labelsPosition() != QAbstractBarSeries::LabelsOutsideEnd)
        return 0;
    return (upright ? widest : tallest) + kLabelLift;
}

int axis_label_step(const QCategoryAxis& axis, const QList<QString>& labels, qreal plot_width)
{
    if (labels.isEmpty() || plot_width <= 0)
        return 1;
    const QFontMetricsF metrics(axis.labelsFont());
    qreal widest = 0;
    for (const QString& label : labels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    // Qt shares the axis out equally among the labels it shows and one more,
    // and gives each label its share less a padding of 4 pixels either side;
    // a label drawn wider than that (its text and the margins of 4 pixels
    // either side that Qt draws texts with) is cut down to "...".
    constexpr qreal kQtMarginsAndPadding = 4 * 4;
    const qreal needed = widest + kQtMarginsAndPadding + 1;
    const int count = static_cast<int>(labels.size());
    for (int step = 1; step < count; ++step) {
        const int shown = (count + step - 1) / step;
        if (plot_width / (shown + 1) >= needed)
            return step;
    }
    return std::max(1, count);
}

void fill_axis_labels(QCategoryAxis& axis, const QList<QString>& labels, int step)
{
    for (const QString& label : axis.categoriesLabels())
        axis.remove(label);
    axis.setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis.setStartValue(-0.5);
    axis.setRange(-0.5, labels.size() - 0.5);
    // The axis holds each text once: a text already shown is not repeated.
    for (int point = 0; point < labels.size(); point += step)
        if (!axis.categoriesLabels().contains(labels[point]))
            axis.append(labels[point], point);
}

QList<LabelPlace> place_point_labels(QChart& chart, const QList<LineLabels>& lines)
{
    QList<LabelPlace> places;
    if (lines.isEmpty())
        return places; // no labels: the lines need not be measured
    const QRectF plot = chart.plotArea();
    TakenPlaces taken(plot.left());
    const DrawnLines drawn(chart);
    for (int l = 0; l < lines.size(); ++l) {
        QLineSeries& line = *lines[l].line;
        const QFontMetricsF metrics(lines[l].font);
        const qreal height = label_height(lines[l].font);
        const QList<QPointF> points = line.points();
        QRectF last_shown; // above its point, where it was placed or not
        for (int i = 0; i < points.size(); ++i) {
            const QPointF at = chart.mapToPosition(points[i], &line);
            const qreal top = at.y() - kLabelLift - height;
            // Points far closer than a label's width (long schedules) are
            // passed over before their labels are measured.
            if (!last_shown.isNull() && at.x() <= last_shown.right() && top < last_shown.bottom()
                && top + height > last_shown.top())
                continue;
            const QString text = value_text(points[i].y());
            const qreal width = metrics.horizontalAdvance(text) + kLabelGap;
            const QRectF above(at.x() - width / 2, top, width, height);
            if (!last_shown.isNull() && last_shown.intersects(above))
                continue;
            for (const QRectF& place : places_near(above)) {
                if (!inside(plot, place) || !taken.free(place) || drawn.cross(text_of(place))
                    || drawn.between(&line, at, text_of(place)))
                    continue;
                taken.take(place);
                places.append({ l, text, place });
                last_shown = above;
                break;
            }
        }
    }
    return places;
}

void show_point_labels(QChart& chart, const QList<LineLabels>& lines, const QList<LabelPlace>& places,
    QList<QGraphicsSimpleTextItem*>& labels)
{
    while (labels.size() < places.size()) {
        auto* label = new QGraphicsSimpleTextItem(&chart);
        label->setZValue(chart.zValue() + 10);
        labels.append(label);
    }
    for (int k = 0; k < labels.size(); ++k) {
        QGraphicsSimpleTextItem* label = labels[k];
        if (k >= places.size()) {
            label->hide();
            continue;
        }
        const LabelPlace& shown = places[k];
        label->setFont(lines[shown.line].font);
        label->setBrush(lines[shown.line].colour);
        label->setText(shown.text);
        const QRectF text = label->boundingRect();
        label->setPos(shown.place.center().x() - text.width() / 2, shown.place.top());
        label->show();
    }
}

QList<QGraphicsSimpleTextItem*> label_zero_bars(QChart& chart, QBarSeries& bars)
{
    QList<QGraphicsSimpleTextItem*> labels;
    if (!bars.isLabelsVisible())
        return labels;
    for (QBarSet* set : bars.barSets())
        for (int row = 0; row < set->count(); ++row) {
            if (set->at(row) != 0.0)
                continue;
            auto* label = new QGraphicsSimpleTextItem(QString::number(0), &chart);
            label->setFont(set->labelFont());
            label->setBrush(set->labelColor());
            label->setZValue(chart.zValue() + 10);
            label->setData(0, static_cast<int>(bars.barSets().indexOf(set)));
            label->setData(1, row);
            labels.append(label);
        }
    return labels;
}

void place_zero_bar_labels(QChart& chart, QBarSeries& bars, const QList<QGraphicsSimpleTextItem*>& labels)
{
    const qreal sets = bars.count();
    const qreal width = bars.barWidth();
    for (QGraphicsSimpleTextItem* label : labels) {
        const int set = label->data(0).toInt();
        const int row = label->data(1).toInt();
        const qreal middle = row - width / 2 + (set + 0.5) / sets * width;
        const QPointF base = chart.mapToPosition(QPointF(middle, 0), &bars);
        const QRectF text = label->boundingRect();
        label->setPos(base.x() - text.width() / 2, base.y() - text.height() - kLabelLift);
    }
}

BarPlace bar_at(QChart& chart, QBarSeries& bars, QPointF at)
{
    if (!chart.plotArea().contains(at) || bars.count() == 0)
        return {};
    const qreal x = chart.mapToValue(at, &bars).x();
    const int row = static_cast<int>(std::lround(x));
    const qreal width = bars.barWidth();
    const qreal into = x - row + width / 2;
    if (row < 0 || into < 0 || into >= width)
        return {};
    return { std::min(static_cast<int>(into / width * bars.count()), static_cast<int>(bars.count()) - 1), row };
}

}
