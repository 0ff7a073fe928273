/*
 * Turns the model's location into a page on screen and passes the model's scrolling keys to that
 * page. Changes in the model arrive through sync_kind; a page change reported by the page view
 * goes back through to_model to page_changed.
 */
#include "qtview/views/WebBrowserView.h"

#include "platform/forms/WebBrowser.h"
#include "platform/vb/PathResolver.h"
#include "qtview/Convert.h"
#include "qtview/views/LongPageView.h"
#include "qtview/views/PageBrowser.h"
#include "qtview/views/PageView.h"

namespace qtview {

WebBrowserView::WebBrowserView(FormWindow& window, forms::WebBrowser& browser)
    : ControlView(window, browser)
    , m_browser(browser)
    , m_view(new PageView(parent_widget()))
{
    page()->setOpenLinks(false);
    page()->setOpenExternalLinks(false);
    adopt(m_view);
    // The focus goes to the view in use, as the control's own would.
    const std::initializer_list<QAbstractScrollArea*> views { page(), long_page() };
    // Both page views are set up alike, whichever is showing. The viewports are watched as well
    // because Qt delivers mouse events to a scroll area's viewport, not to the scroll area.
    for (QAbstractScrollArea* view : views) {
        view->setFocusPolicy(m_view->focusPolicy());
        watch(view);
        watch(view->viewport());
    }
    m_view->on_page_changed = [this] { to_model([this] { m_browser.page_changed(); }); };
}

PageBrowser* WebBrowserView::page() const { return m_view->browser(); }

LongPageView* WebBrowserView::long_page() const { return m_view->long_page(); }

void WebBrowserView::sync_kind(forms::Property property)
{
    if (property == forms::Property::Location)
        show_location();
    if (property == forms::Property::Scroll)
        m_view->scroll_by_key(m_browser.scroll_key());
}

void WebBrowserView::show_location()
{
    std::string location = m_browser.location_url();
    if (location.empty() || location == "about:blank") {
        m_view->show_page({});
        return;
    }
    QUrl url(qstr(location));
    QString path = url.isLocalFile() ? url.toLocalFile() : qstr(vb::resolve_path(location));
    m_view->show_page(path);
}

}
