/*
 * Translates Qt key events into the key codes and shift bits the model works with. A key is tried
 * as a keypad key first, then by the contiguous ranges of letters, digits and function keys, then
 * in the tables, and gives 0 if nothing matches. The functions hold no state, and the keypad test
 * shares its mapping with the main lookup so that the two agree.
 */
#include "qtview/KeyCodes.h"

#include "platform/forms/Types.h"

#include <QKeyEvent>

#include <array>
#include <utility>

namespace qtview {

namespace {

// Backtab is what Qt reports for Shift+Tab, so it shares Tab's code and the shift bits tell them
// apart. The array size is written out: a further entry needs a larger number.
constexpr std::array<std::pair<int, int>, 41> kKeys = { {
    { Qt::Key_Backspace, forms::vbKeyBack },
    { Qt::Key_Tab, forms::vbKeyTab },
    { Qt::Key_Backtab, forms::vbKeyTab },
    { Qt::Key_Return, forms::vbKeyReturn },
    { Qt::Key_Enter, forms::vbKeyReturn },
    { Qt::Key_Shift, forms::vbKeyShift },
    { Qt::Key_Control, forms::vbKeyControl },
    { Qt::Key_Alt, forms::vbKeyMenu },
    { Qt::Key_Pause, 19 },
    { Qt::Key_CapsLock, 20 },
    { Qt::Key_Escape, forms::vbKeyEscape },
    { Qt::Key_Space, forms::vbKeySpace },
    { Qt::Key_PageUp, forms::vbKeyPageUp },
    { Qt::Key_PageDown, forms::vbKeyPageDown },
    { Qt::Key_End, forms::vbKeyEnd },
    { Qt::Key_Home, forms::vbKeyHome },
    { Qt::Key_Left, forms::vbKeyLeft },
    { Qt::Key_Up, forms::vbKeyUp },
    { Qt::Key_Right, forms::vbKeyRight },
    { Qt::Key_Down, forms::vbKeyDown },
    { Qt::Key_Print, 44 },
    { Qt::Key_Insert, forms::vbKeyInsert },
    { Qt::Key_Delete, forms::vbKeyDelete },
    { Qt::Key_NumLock, 144 },
    { Qt::Key_ScrollLock, 145 },
    // Punctuation keys of the US keyboard, by either character they make.
    { Qt::Key_Semicolon, 186 }, { Qt::Key_Colon, 186 },
    { Qt::Key_Equal, 187 }, { Qt::Key_Plus, 187 },
    { Qt::Key_Comma, 188 }, { Qt::Key_Less, 188 },
    { Qt::Key_Minus, 189 }, { Qt::Key_Underscore, 189 },
    { Qt::Key_Period, 190 }, { Qt::Key_Greater, 190 },
    { Qt::Key_Slash, 191 }, { Qt::Key_Question, 191 },
    { Qt::Key_QuoteLeft, 192 }, { Qt::Key_AsciiTilde, 192 },
    { Qt::Key_BracketLeft, 219 }, { Qt::Key_BraceLeft, 219 },
} };

// Searched right after kKeys. Key_Menu is the context menu key, not Alt, which kKeys maps to
// vbKeyMenu.
constexpr std::array<std::pair<int, int>, 7> kMoreKeys = { {
    { Qt::Key_Backslash, 220 }, { Qt::Key_Bar, 220 },
    { Qt::Key_BracketRight, 221 }, { Qt::Key_BraceRight, 221 },
    { Qt::Key_Apostrophe, 222 }, { Qt::Key_QuoteDbl, 222 },
    { Qt::Key_Menu, 93 },
} };

// The number row's shifted characters, which Qt reports as keys of their own.
constexpr std::array<std::pair<int, int>, 10> kShiftedDigits = { {
    { Qt::Key_ParenRight, '0' }, { Qt::Key_Exclam, '1' }, { Qt::Key_At, '2' }, { Qt::Key_NumberSign, '3' },
    { Qt::Key_Dollar, '4' }, { Qt::Key_Percent, '5' }, { Qt::Key_AsciiCircum, '6' }, { Qt::Key_Ampersand, '7' },
    { Qt::Key_Asterisk, '8' }, { Qt::Key_ParenLeft, '9' },
} };

// Digits count up from 96, so keypad 5 gives 96 + 5 = 101. With Num Lock off Qt reports keys such
// as Key_Home instead; these give 0 here and the caller goes on to the general tables.
int keypad_code(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 96 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return forms::vbKeyMultiply;
    case Qt::Key_Plus: return forms::vbKeyAdd;
    case Qt::Key_Minus: return forms::vbKeySubtract;
    case Qt::Key_Period: return 110;
    case Qt::Key_Slash: return 111;
    case Qt::Key_Enter: return forms::vbKeyReturn;
    }
    return 0;
}

}

int key_code_of(const QKeyEvent& event)
{
    int key = event.key();
    // This has to come before the other lookups: a keypad * would otherwise be found in
    // kShiftedDigits and come out as '8', and a keypad 5 as the '5' of the number row.
    if (event.modifiers() & Qt::KeypadModifier) {
        if (int code = keypad_code(key))
            return code;
    }
    // Qt names a letter key by its capital whether or not Shift is held, so a and A both give 'A'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return forms::vbKeyF1 + (key - Qt::Key_F1);
    for (const auto& [qt, code] : kKeys)
        if (qt == key)
            return code;
    for (const auto& [qt, code] : kMoreKeys)
        if (qt == key)
            return code;
    for (const auto& [qt, code] : kShiftedDigits)
        if (qt == key)
            return code;
    return 0;
}

bool from_keypad(const QKeyEvent& event)
{
    // The keypad's Enter has the same code as Return and so doesn't count; neither do its arrows,
    // for which keypad_code gives 0.
    const int code = (event.modifiers() & Qt::KeypadModifier) ? keypad_code(event.key()) : 0;
    return code != 0 && code != forms::vbKeyReturn;
}

int shift_bits(int qt_modifiers)
{
    // The bits add up, so Shift+Ctrl gives 1 + 2 = 3. Other modifiers, such as the keypad flag,
    // are dropped.
    int bits = 0;
    if (qt_modifiers & Qt::ShiftModifier)
        bits |= forms::vbShiftMask;
    if (qt_modifiers & Qt::ControlModifier)
        bits |= forms::vbCtrlMask;
    if (qt_modifiers & Qt::AltModifier)
        bits |= forms::vbAltMask;
    return bits;
}

}
