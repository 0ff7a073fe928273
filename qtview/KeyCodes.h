#pragma once

class QKeyEvent;

namespace qtview {

// The key code (the Windows virtual-key number the handlers compare with)
// of a Qt key event, 0 when the key has none.
int key_code_of(const QKeyEvent& event);
// Whether the key is one of the numeric keypad's with a code of its own (a
// digit, an operator, the point), apart from the key of the same character
// elsewhere: a tree expands at the keypad's + and collapses at its -.
bool from_keypad(const QKeyEvent& event);
// The Shift (1), Ctrl (2) and Alt (4) bits of a Qt key or mouse event's modifiers.
int shift_bits(int qt_modifiers);

}
