#pragma once

#include <string>
#include <vector>

namespace forms {
class ComboBox;
}

namespace items {

// The operating statuses with their classes, as read at start-up: one element
// per OpStatus row, "status··class", in the table's order, then one empty
// element that is never examined.
std::vector<std::string>& gOpStates();

// Reads the classes of every operating status once; a class changed later
// shows from the next start. Failing steps are skipped without a report.
void LoadOpStates();

// Colours the operating-status list by the class of its current text:
// working green, non-working red with bold white text, anything else white.
void ColorOpStatus(forms::ComboBox& status);

}
