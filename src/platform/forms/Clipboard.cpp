/*
 * Forwards each clipboard call to the driver and keeps no copy, so get_text returns whatever the
 * driver reports at that moment.
 */
#include "platform/forms/Clipboard.h"

#include "platform/forms/Driver.h"

namespace forms {

void Clipboard::clear() { driver().clear_clipboard(); }
void Clipboard::set_text(const std::string& text) { driver().set_clipboard_text(text); }
std::string Clipboard::get_text() { return driver().clipboard_text(); }
bool Clipboard::holds_text(std::string_view text) { return driver().clipboard_holds_text(text); }
bool Clipboard::set_data(const Picture& picture) { return driver().set_clipboard_picture(picture); }

}
