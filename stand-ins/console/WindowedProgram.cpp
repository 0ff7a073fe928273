#include "stand-ins/console/WindowedProgram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include <iostream>

#include "addin/startup/ConnectProgram.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"

namespace console {

namespace {

constexpr int kStartUpLimitMs = 120000;

bool start_up_done()
{
    if (!forms::is_loaded<mainwindow::frmMain>())
        return false;
    const auto& f = mainwindow::main_window();
    return f.visible() && !f.Timer1.running() && !f.Timer1.enabled();
}

// Polls until the start-up has shown the main window, lets it paint, saves
// it and ends the program.
void save_main_window_when_shown(qtview::QtDriver& driver, const std::string& path)
{
    auto* poll = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [&driver, path, poll, clock] {
        if (!start_up_done()) {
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
        qtview::FormWindow* window = driver.window_of(mainwindow::main_window());
        const bool saved = window && window->grab().toImage().save(QString::fromStdString(path), "PNG");
        if (!saved)
            std::cerr << "keldor: could not save " << path << "\n";
        driver.end_program();
        QApplication::exit(saved ? 0 : 1);
    });
    poll->start(100);
}

}

int run_with_windows(int argc, char** argv, const std::vector<std::string>& args, const Start& start)
{
    QApplication application(argc, argv);
    qtview::QtDriver driver;
    startup::ConnectProgram();
    const int code = run(args, std::cout, std::cerr);
    if (code != 0 || driver.ended())
        return code;
    if (!start.screenshot.empty())
        save_main_window_when_shown(driver, start.screenshot);
    return driver.exec();
}

}
