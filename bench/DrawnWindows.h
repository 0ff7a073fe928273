#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchFixture.h"
#include "platform/forms/FreedMemory.h"
#include "platform/forms/Windows.h"
#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"

// What the benchmarks that draw the program's windows with Qt wait for.
namespace bench {

// Lets Qt take in what the model queued.
inline void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Every shown window drawn as the screen would draw it.
inline void drawn(qtview::QtDriver& driver)
{
    settle();
    for (forms::Form* form : forms::loaded_forms())
        if (qtview::FormWindow* window = form->visible() ? driver.window_of(*form) : nullptr)
            benchmark::DoNotOptimize(window->grab());
    settle();
}

// The resident memory once what was let go of has gone back to the system.
inline long settled_rss_kib()
{
    settle();
    forms::return_freed_memory();
    return rss_kib();
}

}
