#pragma once

#include "platform/forms/Control.h"

#include <functional>
#include <string>

namespace forms {

// The browser control, showing a local page. Printing goes through the
// driver; the answer says whether the page was printed.
class WebBrowser : public Control {
public:
    WebBrowser(Form& form, const Design& design);

    void navigate(std::string location);
    const std::string& location_url() const { return m_location; }
    // Prints the page shown, with the print dialog or straight to the default printer.
    bool print(bool with_dialog);

    std::function<void()> on_document_complete;

private:
    std::string m_location;
};

}
