#pragma once

class QKeyEvent;

namespace qtview {

// The key code (the Windows virtual-key number the handlers compare with)
// of a Qt key event, 0 when the key has none.
int key_code_of(const QKeyEvent& event);
// The Shift (1), Ctrl (2) and Alt (4) bits of a Qt key or mouse event's modifiers.
int shift_bits(int qt_modifiers);

}
