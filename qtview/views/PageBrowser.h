#pragma once

#include <QStringList>
#include <QTextBrowser>
#include <QUrl>

namespace qtview {

class SlicedPage;

// A text browser that loads a page's pictures and style sheets from this
// machine only; what it refused to fetch is kept for a look.
class PageBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // The page as one document; none clears the browser.
    void show_page(const SlicedPage* page);
    const QStringList& refused() const { return m_refused; }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QUrl m_base;
    QStringList m_refused;
};

}
