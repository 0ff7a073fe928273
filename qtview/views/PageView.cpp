/*
 * Holds two views in a stack and picks one for each page: a sliced page goes to the long view, and
 * any other, or none, to the text browser. Notices of a changed file come from the watcher and
 * from the long view, and both end in tell_change, which passes on just the first for each page
 * shown.
 */
#include "qtview/views/PageView.h"

#include "qtview/SlicedPage.h"
#include "qtview/views/LongPageView.h"
#include "qtview/views/PageBrowser.h"
#include "qtview/views/ScrollKeys.h"

#include <QStackedLayout>
#include <QTimer>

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
    m_long->on_page_changed = [this] { tell_change(); };
    // Looked at once the notice's own event is done: telling may show a box.
    QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (m_page && m_page->look_for_change())
                tell_change();
        });
    });
}

void PageView::show_page(const QString& path)
{
    if (!m_path.isEmpty())
        note_shown(m_path, nullptr); // a print of it reads it afresh now
    m_path = path;
    m_page = SlicedPage::open(path);
    m_change_told = false;
    watch(m_page ? path : QString());
    if (m_page)
        note_shown(path, m_page);
    if (m_page && m_page->sliced()) {
        // The view going out of use is emptied, so that it does not hold on to the page shown
        // before.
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

// A page laid out whole is read no more: only the file's own notice tells
// that it was written anew.
void PageView::watch(const QString& path)
{
    // Qt prints a warning when removePaths is given an empty list.
    if (const QStringList watched = m_watcher.files(); !watched.isEmpty())
        m_watcher.removePaths(watched);
    if (!path.isEmpty())
        m_watcher.addPath(path);
}

void PageView::tell_change()
{
    if (m_change_told)
        return;
    // Set before the call: a handler may call show_page, which clears the flag for the new page,
    // and setting it afterwards would silence that page.
    m_change_told = true;
    if (on_page_changed)
        on_page_changed();
}

void PageView::use(QWidget* view)
{
    // Asked before the switch, because hasFocus follows the focus proxy, which is still the old
    // view here, and hiding that view takes its focus away.
    const bool had_focus = hasFocus();
    m_layout->setCurrentWidget(view);
    setFocusProxy(view);
    if (had_focus)
        view->setFocus();
}

}
