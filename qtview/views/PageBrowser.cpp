/*
 * Shows a page as one document and answers its requests for resources through load_local_resource,
 * relative to the base last set by show_page.
 */
#include "qtview/views/PageBrowser.h"

#include "qtview/HtmlDocument.h"
#include "qtview/SlicedPage.h"

namespace qtview {

QVariant PageBrowser::loadResource(int type, const QUrl& name)
{
    return load_local_resource(type, name, m_base, &m_refused);
}

void PageBrowser::show_page(const SlicedPage* page)
{
    m_refused.clear();
    if (!page) {
        m_base = QUrl();
        clear();
        return;
    }
    // The base must be in place before setHtml, which can already call loadResource.
    m_base = page->base();
    document()->setBaseUrl(m_base);
    setHtml(page->html(0));
    rules_below_tables(*document());
}

}
