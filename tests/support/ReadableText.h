#pragma once

// Checks that what a window draws can be read: a label's whole text fits
// the size it is drawn at, and a text is drawn in the colour meant for it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QRect>

#include <cstdlib>

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "qtview/ControlView.h"
#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"

namespace keldor::testing {

// Whether the label shows its whole text: each line (as it wraps, when it
// wraps) within its width, and every line within its height.
inline ::testing::AssertionResult shows_whole(const QLabel& label)
{
    const QRect room = label.contentsRect();
    const int flags = static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = label.fontMetrics().boundingRect(QRect(room.topLeft(), QSize(room.width(), 100000)), flags,
        label.text());
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << label.text().toStdString() << "\" needs " << needed.width() << " x "
                                         << needed.height() << " px, its label is " << room.width() << " x "
                                         << room.height();
}

// The Qt label that draws LABEL of a shown window.
inline const QLabel* label_widget(qtview::QtDriver& driver, const forms::Label& label)
{
    qtview::FormWindow* window = driver.window_of(label.form());
    if (!window)
        return nullptr;
    qtview::ControlView* view = window->view_of(label);
    return view ? qobject_cast<const QLabel*>(view->widget()) : nullptr;
}

inline ::testing::AssertionResult shows_whole(qtview::QtDriver& driver, const forms::Label& label)
{
    const QLabel* widget = label_widget(driver, label);
    if (!widget)
        return ::testing::AssertionFailure() << label.name() << " is not drawn";
    return shows_whole(*widget);
}

// Where a control of a shown window is drawn, in the window's pixels.
inline QRect place_in_window(qtview::QtDriver& driver, const forms::Control& control)
{
    qtview::FormWindow* window = driver.window_of(control.form());
    QWidget* widget = window ? window->view_of(control)->widget() : nullptr;
    return widget ? QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()) : QRect();
}

// Whether CONTROL of a shown window is drawn whole inside its container,
// MARGIN pixels clear of its edges.
inline ::testing::AssertionResult drawn_inside_container(
    qtview::QtDriver& driver, const forms::Control& control, int margin = 0)
{
    qtview::FormWindow* window = driver.window_of(control.form());
    qtview::ControlView* view = window ? window->view_of(control) : nullptr;
    if (!view || !view->widget())
        return ::testing::AssertionFailure() << control.name() << " is not drawn";
    const QWidget* widget = view->widget();
    const QRect room = widget->parentWidget()->contentsRect().adjusted(margin, margin, -margin, -margin);
    if (room.contains(widget->geometry()))
        return ::testing::AssertionSuccess();
    const QRect drawn = widget->geometry();
    return ::testing::AssertionFailure() << control.name() << " at " << drawn.x() << "," << drawn.y() << " "
                                         << drawn.width() << "x" << drawn.height() << " leaves its container's "
                                         << room.x() << "," << room.y() << " " << room.width() << "x"
                                         << room.height();
}

// Whether a button's caption, as drawn, keeps PADDING pixels clear of the
// button's frame on each side.
inline ::testing::AssertionResult caption_clear_of_frame(const QAbstractButton& button, int padding)
{
    const int frame = 2;
    const int text = button.fontMetrics().horizontalAdvance(QString(button.text()).remove(u'&'));
    if (text + 2 * (frame + padding) <= button.width())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << button.text().toStdString() << "\" is " << text
                                         << " px wide on a button of " << button.width() << " px";
}

// How many pixels of AREA of the picture lie within TOLERANCE of COLOUR in
// each of red, green and blue.
inline int pixels_near(const QImage& picture, const QRect& area, const QColor& colour, int tolerance = 40)
{
    int count = 0;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance
                && std::abs(c.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    return count;
}

}
