#pragma once

#include <QFileSystemWatcher>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QStackedLayout;

namespace qtview {

class LongPageView;
class PageBrowser;
class SlicedPage;

// Where the browser control shows its page: a page of one slice in a text
// browser, as one document; a long page in a view that lays it out slice
// by slice. The one in use has the focus for the other.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent);

    // The local page at `path`; an empty path or a file that cannot be read
    // shows an empty page.
    void show_page(const QString& path);

    // Scrolls the page shown by a key (see scroll_by_key).
    void scroll_by_key(int key_code);

    PageBrowser* browser() const { return m_browser; }
    LongPageView* long_page() const { return m_long; }

    // Told once, between events, when the file of the page shown turns out
    // to have been written anew in place since it was opened: at once as it
    // is written, whatever the page's length and however far it is laid
    // out. (A page replaced by another file under its name is still the
    // page shown: the view keeps reading the file it opened.)
    std::function<void()> on_page_changed;

private:
    void use(QWidget* view);
    void watch(const QString& path);
    void tell_change();

    QStackedLayout* m_layout;
    PageBrowser* m_browser;
    LongPageView* m_long;
    QString m_path;
    std::shared_ptr<SlicedPage> m_page;
    QFileSystemWatcher m_watcher;
    bool m_change_told = false;
};

}
