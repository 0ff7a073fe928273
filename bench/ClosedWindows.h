#pragma once

#include <QApplication>
#include <QEvent>

#include "BenchFixture.h"
#include "platform/forms/FreedMemory.h"
#include "platform/forms/Windows.h"

namespace bench {

// A window closed by code goes as the program lets it go once the user's
// event is done: its widgets deleted, the model's window released and the
// freed memory handed back. Answers the resident memory over BEFORE_KIB
// that is kept after that.
inline long kib_kept_after_close(long before_kib)
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    forms::release_unloaded();
    forms::return_freed_memory();
    return rss_kib() - before_kib;
}

}
