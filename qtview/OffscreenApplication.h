#pragma once

#include <QApplication>
#include <QByteArray>

#include "platform/forms/FreedMemory.h"
#include "qtview/ProgramApplication.h"

#include <errno.h>

namespace qtview {

// The one QApplication of a program that draws windows without a display
// (the test and benchmark programs): on the offscreen platform, so they
// draw the same on any machine. Made on first use, named after the program.
inline QApplication& offscreen_application()
{
    static int argc = 1;
    static char* argv[] = { program_invocation_short_name, nullptr };
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        forms::map_large_blocks_apart(); // as the program does
        return new ProgramApplication(argc, argv);
    }();
    return *app;
}

}
