#pragma once

#include "qtview/ControlView.h"

namespace forms {
class WebBrowser;
}

namespace qtview {

class PageBrowser;

// The browser control: shows the local page it was sent to, as a text
// browser that runs no script and loads nothing from the network. Links do
// not navigate.
class WebBrowserView : public ControlView {
public:
    WebBrowserView(FormWindow& window, forms::WebBrowser& browser);

    PageBrowser* page() const { return m_page; }

private:
    void sync_kind(forms::Property property) override;
    void show_location();

    forms::WebBrowser& m_browser;
    PageBrowser* m_page;
};

}
