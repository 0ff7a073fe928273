/*
 * Reads the main window's controls afresh on each call and keeps no state.
 */
#include "mainwindow/commands/ShownItem.h"

#include "mainwindow/layout/frmMain.h"

#include "platform/vb/Strings.h"

namespace mainwindow {

bool ItemShown()
{
    return main_window().Picture9.visible();
}

// Text made only of blanks counts as no entry.
bool ListingEntrySelected()
{
    return !vb::Trim(main_window().List1.text()).empty();
}

// Goes by the button's enabled state; gEditMode, which ShowBarCodeInput tests, is not consulted.
bool ItemBeingEdited()
{
    return main_window().Command26.enabled();
}

}
