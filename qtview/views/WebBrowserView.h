#pragma once

#include "qtview/ControlView.h"

namespace forms {
class WebBrowser;
}

namespace qtview {

class LongPageView;
class PageBrowser;
class PageView;

// The browser control: shows the local page it was sent to, as a text
// browser that runs no script and loads nothing from the network; a long
// page slice by slice. Links do not navigate.
class WebBrowserView : public ControlView {
public:
    WebBrowserView(FormWindow& window, forms::WebBrowser& browser);

    PageView* view() const { return m_view; }
    PageBrowser* page() const;
    LongPageView* long_page() const;

private:
    void sync_kind(forms::Property property) override;
    void show_location();

    forms::WebBrowser& m_browser;
    PageView* m_view;
};

}
