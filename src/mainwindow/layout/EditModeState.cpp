/*
 * Holds the single edit mode state, created on first use.
 */
#include "mainwindow/layout/EditModeState.h"

namespace mainwindow {

EditModeState& edit_mode_state()
{
    static EditModeState state;
    return state;
}

}
