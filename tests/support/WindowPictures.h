#pragma once

// Saves a shown window, rendered offscreen with Qt, as a PNG for a person
// to look at, and answers how many colours it has: a blank window has few.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QTest>

#include <string>

#include "platform/forms/Form.h"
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

}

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
