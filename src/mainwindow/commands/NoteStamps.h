#pragma once

#include <cstdint>
#include <string>

namespace forms {
class TextBox;
}

namespace mainwindow {

// One busy flag per notes box (Text21, Text48): 1 only while a stamp goes
// into that box, so none of its keys reaches the dispatcher meanwhile.
struct NoteStampState {
    std::uint8_t MovingStampBusy = 0;
    std::uint8_t NotesStampBusy = 0;
};
NoteStampState& note_stamp_state();

// The stamp of Alt+1 to Alt+6 (key codes 49 to 54): "--" and the account's
// name, account, e-mail or title, the date and time, or name and date and
// time. The date and time are read once. "" for any other key.
std::string StampText(int keyCode);

// KeyDown of a notes box: Alt alone with a main-keyboard digit 1 to 6 puts
// its stamp into the unlocked box; any other key goes to KeyFunc. The stamp
// lands at the caret, replacing the selection, each character through the
// box's own KeyPress filter.
void StampKeyDown(forms::TextBox& box, std::uint8_t& busy, int& keyCode, int& shift);

}
