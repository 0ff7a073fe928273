#pragma once

// The started program with its main window shown by Qt (offscreen), for the
// tests that drive its windows as a person would, step by step.

#include "StartUpFixture.h"
#include "ModalScript.h"
#include "support/WindowPictures.h"

#include "platform/forms/Windows.h"
#include "qtview/OffscreenApplication.h"
#include "qtview/QtDriver.h"

#include <memory>

namespace startup::testing {

template<typename T>
bool shown()
{
    return forms::is_loaded<T>() && forms::instance<T>().visible();
}

template<typename T>
bool gone()
{
    return !forms::is_loaded<T>();
}

class ShownProgramFixture : public StartUpFixture {
protected:
    ShownProgramFixture() { qtview::offscreen_application(); }

    // The program started on a site with one item, its main window shown by
    // Qt, the item selected.
    void start_shown()
    {
        add_item("PUMP-1", "Feed pump", "NORTH");
        ASSERT_FALSE(start());
        qt = std::make_unique<qtview::QtDriver>();
        f().hide(); // shown again, now by Qt
        f().show();
        keldor::testing::settle();
    }

    // Hides what still waits, as the model would: its loop ends.
    void give_up()
    {
        for (const forms::Form* form : qt->modal_forms())
            const_cast<forms::Form*>(form)->hide();
    }

    bool idle() const { return qt->modal_forms().empty() && !shown_box(); }

    std::unique_ptr<qtview::QtDriver> qt;
};

}
