#pragma once

// Saves a shown window, rendered offscreen with Qt, as a PNG for a person
// to look at, and answers how many colours it has: a blank window has few.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "qtview/ControlView.h"
#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"

namespace keldor::testing {

// Lets Qt lay out and paint what the forms changed.
inline void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// How many colours a picture has, sampling every STEP-th pixel.
inline int distinct_colours(const QImage& image, int step)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += step)
        for (int x = 0; x < image.width(); x += step)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

// What a person sees of a shown window: the picture Qt last painted for it
// on the screen, not a fresh rendering. Qt repaints only what changed; a
// control repainted over the ones in front of it shows here, never in
// QWidget::grab, which draws every control anew in its stacking order.
inline QImage shown_picture(QWidget& window)
{
    settle();
    return window.screen()->grabWindow(window.winId()).toImage();
}

// Presses the default button of the next box the program shows (a message
// box of the Qt driver runs its own event loop), once it is up; answers
// through TITLE the box's title.
inline void accept_next_box(QString* title = nullptr)
{
    auto* poll = new QTimer();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, title] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        if (title)
            *title = box->windowTitle();
        box->accept();
    });
    poll->start();
}

// How many pixels of AREA (in the window's coordinates) differ between two
// pictures of one window.
inline int differing_pixels(const QImage& a, const QImage& b, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++count;
    return count;
}

// How many pixels of AREA differ between what the screen shows of a window
// (saved as FILE for a person to look at) and a fresh drawing of it: a
// control repainted over one in front of it shows as a difference.
inline int pixels_painted_over(QWidget& window, const QRect& area, const std::string& file)
{
    const QImage shown = shown_picture(window);
    const QImage drawn = window.grab().toImage();
    EXPECT_TRUE(shown.save(QString::fromStdString(file))) << file;
    return differing_pixels(shown, drawn, area);
}

// How many pixel columns of a shown window's client area lie right of the
// last one in which CONTROL's rows show COLOUR (each of red, green and
// blue within TOLERANCE), looking from the control's left: 0 when the
// colour reaches the window's edge, as a picture cut off there does; -1
// when the colour is not drawn at all.
inline int columns_clear_right_of(
    qtview::QtDriver& driver, const forms::Control& control, const QColor& colour, int tolerance = 24)
{
    qtview::FormWindow* window = driver.window_of(control.form());
    if (!window || !window->view_of(control) || !window->view_of(control)->widget())
        return -1;
    settle();
    QWidget* client = window->client_area();
    const QWidget* widget = window->view_of(control)->widget();
    const QImage picture = client->grab().toImage();
    const QRect rows = QRect(widget->mapTo(client, QPoint(0, 0)), widget->size()).intersected(picture.rect());
    auto near = [&](const QColor& c) {
        return std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance
            && std::abs(c.blue() - colour.blue()) <= tolerance;
    };
    for (int x = picture.width() - 1; x >= rows.left(); --x)
        for (int y = rows.top(); y <= rows.bottom(); ++y)
            if (near(picture.pixelColor(x, y)))
                return picture.width() - 1 - x;
    return -1;
}

// Saves the picture of a shown window as FILE and answers how many colours
// it has.
inline int save_window_picture(qtview::QtDriver& driver, forms::Form& form, const std::string& file)
{
    auto* window = driver.window_of(form);
    EXPECT_NE(window, nullptr);
    if (!window)
        return 0;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    keldor::testing::settle();
    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(file))) << file;
    return keldor::testing::distinct_colours(shot, 2);
}

}
