#pragma once

#include "platform/forms/Types.h"

namespace admintools {

class frmDefaults;

// The colour the dialog is preset to: still there afterwards means the user
// cancelled (or chose exactly it), and the preview keeps its colour.
inline constexpr forms::Color kColourMarker = forms::rgb(20, 10, 30);

// Connects the defaults window's handlers; called once at start-up.
void ConnectDefaultsWindow();

// The administration window's "SET DEFAULTS", after the start-up lists are
// filled: the window takes the administration window's logo and the display
// settings, and is shown modally.
void ShowDefaults();

// Fills the start-up category and building lists behind their "ALL" entries.
// A failed try starts again; after the last one KD169 is reported.
void LoadStartupFilterLists();

// Paints one of the colour previews (5 to 9); the window is loaded, hidden,
// when it is not loaded yet.
void SetColourPreview(int picture, forms::Color colour);

// RESET: the report preferences and start-up filters back to fixed values,
// nothing stored.
void ResetDisplayDefaults(frmDefaults& w);

// A change button: the colour dialog, the chosen colour into the preview.
void ChangeColour(frmDefaults& w, int picture);

// The save: the display settings and the presets in one attempt over both
// files; the shared display settings, the log line and "Success" after both
// are stored. A failure (KD147) keeps the window open with its values.
void SaveDefaults(frmDefaults& w);

}
