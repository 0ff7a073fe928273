#include "qtview/WindowedRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include <iostream>
#include <memory>

#include "platform/forms/FreedMemory.h"
#include "qtview/FormWindow.h"
#include "qtview/ProgramApplication.h"
#include "qtview/QtDriver.h"

namespace qtview {

namespace {

constexpr int kStartUpLimitMs = 120000;

// Polls until the start-up has settled on its window, lets it paint, saves
// it and ends the program.
void save_window_when_settled(QtDriver& driver, const WindowedStart& start)
{
    auto* poll = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [&driver, &start, poll, clock] {
        const forms::Form* form = start.settled_window();
        if (!form) {
            if (clock->elapsed() < kStartUpLimitMs)
                return;
            std::cerr << "keldor: the start-up did not show the main window\n";
            poll->stop();
            driver.end_program();
            QApplication::exit(3);
            return;
        }
        poll->stop();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        FormWindow* window = driver.window_of(*form);
        const bool saved = window && window->grab().toImage().save(QString::fromStdString(start.screenshot), "PNG");
        if (!saved)
            std::cerr << "keldor: could not save " << start.screenshot << "\n";
        driver.end_program();
        QApplication::exit(saved ? 0 : 1);
    });
    poll->start(100);
}

// Ends the program once its window is no longer shown, however it went
// (its close button ends the program itself; the frame's close only
// unloads it).
void end_when_window_goes(QtDriver& driver, const WindowedStart& start)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [&driver, &start, poll] {
        if (start.settled_window())
            return;
        poll->stop();
        driver.end_program();
    });
    poll->start(100);
}

}

int run_windowed(int argc, char** argv, const WindowedStart& start)
{
    // Before the first thread of the window system starts: pictures are
    // decoded on threads that would keep what they freed otherwise.
    forms::map_large_blocks_apart();
    ProgramApplication application(argc, argv);
    QtDriver driver;
    const int code = start.start();
    if (code != 0 || driver.ended())
        return code;
    if (start.lives_with_its_window) {
        if (!start.settled_window())
            return 0; // nothing shown: the answer was all
        end_when_window_goes(driver, start);
    }
    if (!start.screenshot.empty())
        save_window_when_settled(driver, start);
    return driver.exec();
}

}
