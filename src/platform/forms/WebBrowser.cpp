/*
 * Holds the page location and the last scroll key, storing them before observers are notified so
 * that they read the new state, and passes printing to the driver.
 */
#include "platform/forms/WebBrowser.h"

#include "platform/forms/Driver.h"

#include <utility>

namespace forms {

WebBrowser::WebBrowser(Form& form, const Design& design)
    : Control(form, ControlKind::WebBrowser, design)
{
}

// A local page is read at once, so the document is complete on return.
void WebBrowser::navigate(std::string location)
{
    m_location = std::move(location);
    // Cleared for the new page, so that page_changed can report once more.
    m_page_changed = false;
    notify(Property::Location);
    if (on_document_complete)
        on_document_complete();
}

PrintResult WebBrowser::print(bool with_dialog)
{
    if (m_location.empty())
        return { PrintResult::Outcome::Failed, "No page is shown." };
    if (with_dialog)
        user_wait_begins("Print");
    return driver().print_html(m_location, with_dialog);
}

void WebBrowser::key_down_event(int& key_code, int)
{
    switch (key_code) {
    case vbKeySpace:
    case vbKeyPageUp:
    case vbKeyPageDown:
    case vbKeyHome:
    case vbKeyEnd:
    case vbKeyLeft:
    case vbKeyUp:
    case vbKeyRight:
    case vbKeyDown:
        m_scroll_key = key_code;
        // Notified even when the key is the same as before, since a repeated key scrolls again.
        notify(Property::Scroll);
        return;
    }
}

void WebBrowser::page_changed()
{
    // The flag is set before the handler runs, so a call back into here from the handler returns
    // at once.
    if (std::exchange(m_page_changed, true))
        return;
    if (on_page_changed)
        on_page_changed();
}

}
