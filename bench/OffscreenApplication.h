#pragma once

#include <QApplication>
#include <QByteArray>

#include <errno.h>

// The one QApplication of a benchmark program that shows windows: on the
// offscreen platform, so the runs need no display and draw the same on any
// machine. Kept apart from BenchFixture.h, which the programs without Qt
// include too.
namespace bench {

inline QApplication& offscreen_application()
{
    static int argc = 1;
    static char* argv[] = { program_invocation_short_name, nullptr };
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

}
