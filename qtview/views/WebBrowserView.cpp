#include "qtview/views/WebBrowserView.h"

#include "platform/forms/WebBrowser.h"
#include "platform/vb/PathResolver.h"
#include "qtview/Convert.h"
#include "qtview/HtmlDocument.h"
#include "qtview/views/PageBrowser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qtview {

QVariant PageBrowser::loadResource(int type, const QUrl& name)
{
    return load_local_resource(type, name, m_base, &m_refused);
}

void PageBrowser::show_page(const QString& path)
{
    m_refused.clear();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        m_base = QUrl();
        clear();
        return;
    }
    m_base = QUrl::fromLocalFile(QFileInfo(path).absoluteDir().absolutePath() + u'/');
    document()->setBaseUrl(m_base);
    setHtml(read_page(file.readAll()));
}

WebBrowserView::WebBrowserView(FormWindow& window, forms::WebBrowser& browser)
    : ControlView(window, browser)
    , m_browser(browser)
    , m_page(new PageBrowser(parent_widget()))
{
    m_page->setOpenLinks(false);
    m_page->setOpenExternalLinks(false);
    adopt(m_page);
    watch(m_page->viewport());
}

void WebBrowserView::sync_kind(forms::Property property)
{
    if (property == forms::Property::Location)
        show_location();
}

void WebBrowserView::show_location()
{
    std::string location = m_browser.location_url();
    if (location.empty() || location == "about:blank") {
        m_page->show_page({});
        return;
    }
    QUrl url(qstr(location));
    QString path = url.isLocalFile() ? url.toLocalFile() : qstr(vb::resolve_path(location));
    m_page->show_page(path);
}

}
