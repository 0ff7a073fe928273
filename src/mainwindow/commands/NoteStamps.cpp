#include "mainwindow/commands/NoteStamps.h"

#include "mainwindow/commands/KeyFunc.h"

#include "services/SharedState.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Types.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"

namespace mainwindow {

namespace {

constexpr int kFirstStampKey = 49; // the main keyboard's 1; the keypad's digits have other codes
constexpr int kLastStampKey = 54;  // its 6

// The date and time in the host's date picture, with the same reading of it
// as every shown date of an item.
std::string now_stamp()
{
    return vb::Format(vb::Variant::date(vb::Now()), services::state().flags.gDateFormat + " hh:mm:ss am/pm");
}

// The stamp as the box accepts it: each character through the box's own
// KeyPress filter, as if typed. A refused character ("|") is dropped. A
// character the keyboard's code page lacks (the 年 of a Japanese date) has
// no key code for a filter to see, and goes in as it stands, never as "?".
std::string filtered(forms::TextBox& box, const std::string& stamp)
{
    if (!box.on_key_press)
        return stamp;
    std::string accepted;
    const long length = vb::Len(stamp);
    for (long at = 1; at <= length; ++at) {
        const std::string character = vb::Mid(stamp, at, 1);
        if (!vb::fits_cp1252(character)) {
            accepted += character;
            continue;
        }
        int ascii = vb::Asc(character);
        box.on_key_press(ascii);
        if (ascii != 0)
            accepted += vb::Chr(ascii);
    }
    return accepted;
}

}

NoteStampState& note_stamp_state()
{
    static NoteStampState state;
    return state;
}

std::string StampText(int keyCode)
{
    const auto& account = services::state().account;
    switch (keyCode) {
    case 49: return "--" + account.gUserName + ", " + now_stamp();
    case 50: return "--" + account.gUserName;
    case 51: return "--" + now_stamp();
    case 52: return "--" + account.gUserAccount;
    case 53: return "--" + account.gUserEMail;
    case 54: return "--" + account.gUserTitle;
    }
    return "";
}

void StampKeyDown(forms::TextBox& box, std::uint8_t& busy, int& keyCode, int& shift)
{
    if (busy == 1)
        return; // a stamp is going in: its keys are neither stamps nor dispatched
    const bool stampKey = shift == forms::vbAltMask && keyCode >= kFirstStampKey && keyCode <= kLastStampKey;
    if (!stampKey) {
        KeyFunc(keyCode, shift);
        return;
    }
    if (box.locked())
        return;
    busy = 1;
    // Put in directly rather than typed as keystrokes, so that characters a
    // keystroke sender reads as commands (+ ^ % ~ ( ) { }) arrive as
    // themselves.
    vb::skip_on_error([&] { box.set_sel_text(filtered(box, StampText(keyCode)), forms::FireEvents::Yes); });
    busy = 0;
}

}
