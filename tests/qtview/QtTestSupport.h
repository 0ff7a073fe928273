#pragma once

#include "Gallery.h"
#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"
#include "support/GenerousLimit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace qtview::test {

// The one QApplication of the test program (offscreen).
QApplication& application();

// A fresh Qt driver per case; unhandled errors are recorded, not shown.
class QtFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs Qt's queue until `done` holds or the time is up.
    static bool wait_until(const std::function<bool()>& done, int milliseconds = keldor::testing::kGenerousLimitMs);
    static void settle(); // runs what is queued now
    // Acts on the next modal dialog (message box, file dialog, ...) once it is up.
    static void when_modal(std::function<void(QWidget&)> action);

    std::unique_ptr<QtDriver> m_driver;
    std::vector<std::string> m_errors;
};

// Cases that render a window and act on it: the gallery shown, its views.
class QtViewTest : public QtFixture {
protected:
    void TearDown() override;

    gallery::frmGallery& show_gallery();
    QWidget* widget_of(const forms::Control& control) const;
    // The place a control should have in its container, in pixels.
    static QRect expected_place(const forms::Control& control);

    FormWindow* window = nullptr;
    std::vector<std::string> log;
};

// Cases of the driver's boxes, dialogs, timers and services.
class QtDriverTest : public QtFixture {
};

// Where screenshots go.
QString output_file(const QString& name);

}
