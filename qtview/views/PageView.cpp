#include "qtview/views/PageView.h"

#include "qtview/SlicedPage.h"
#include "qtview/views/LongPageView.h"
#include "qtview/views/PageBrowser.h"
#include "qtview/views/ScrollKeys.h"

#include <QStackedLayout>

namespace qtview {

PageView::PageView(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QStackedLayout(this))
    , m_browser(new PageBrowser(this))
    , m_long(new LongPageView(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_browser);
    m_layout->addWidget(m_long);
    use(m_browser);
}

void PageView::show_page(const QString& path)
{
    if (!m_path.isEmpty())
        note_shown(m_path, nullptr); // a print of it reads it afresh now
    m_path = path;
    m_page = SlicedPage::open(path);
    if (m_page)
        note_shown(path, m_page);
    if (m_page && m_page->sliced()) {
        m_browser->show_page(nullptr);
        m_long->show_page(m_page);
        use(m_long);
        return;
    }
    m_long->show_page(nullptr);
    m_browser->show_page(m_page.get());
    use(m_browser);
}

void PageView::scroll_by_key(int key_code)
{
    QAbstractScrollArea* shown = m_layout->currentWidget() == m_long ? static_cast<QAbstractScrollArea*>(m_long)
                                                                     : static_cast<QAbstractScrollArea*>(m_browser);
    qtview::scroll_by_key(*shown, key_code);
}

void PageView::use(QWidget* view)
{
    const bool had_focus = hasFocus();
    m_layout->setCurrentWidget(view);
    setFocusProxy(view);
    if (had_focus)
        view->setFocus();
}

}
