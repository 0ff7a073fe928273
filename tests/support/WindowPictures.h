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

inline int save_window_picture(qtview::QtDriver& driver, forms::Form& form, const std::string& file)
{
    auto* window = driver.window_of(form);
    EXPECT_NE(window, nullptr);
    if (!window)
        return 0;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(file))) << file;
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            colours.insert(shot.pixel(x, y));
    return static_cast<int>(colours.size());
}
