#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/PrintResult.h"

#include <functional>
#include <string>

namespace forms {

// The browser control, showing a local page. Printing goes through the
// driver; the answer says what became of the page.
class WebBrowser : public Control {
public:
    WebBrowser(Form& form, const Design& design);

    void navigate(std::string location);
    const std::string& location_url() const { return m_location; }
    // Prints the page shown, with the print dialog or straight to the default printer.
    PrintResult print(bool with_dialog);
    // The view found the page's file changed since it showed it: said once
    // for the page shown.
    void page_changed();
    // Whether it did, for the page shown now.
    bool page_found_changed() const { return m_page_changed; }

    std::function<void()> on_document_complete;
    std::function<void()> on_page_changed;

    // The key the page was last scrolled by (arrows, Page Up and Down, Home,
    // End, Space); the view scrolls as it says.
    int scroll_key() const { return m_scroll_key; }

protected:
    // A browser scrolls its page by the keys that move about a document,
    // once the window and the control's own KeyDown have let them through.
    void key_down_event(int& key_code, int shift) override;

private:
    std::string m_location;
    int m_scroll_key = 0;
    bool m_page_changed = false;
};

}
