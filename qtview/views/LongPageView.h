#pragma once

#include <QAbstractScrollArea>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace qtview {

class SliceDocument;
class SlicedPage;

// Shows a long page slice by slice, as a text browser would show it whole:
// the pass over the page's file and the layout of the slices it finds run
// a step at a time while the event loop runs, the slices in sight first,
// and the scroll range grows as they are done. A note at the foot of the
// view counts how much of the page is done until it is whole. Only the
// few slices last drawn are held; a view that goes stops at once. A page
// whose file changed under the view is laid out no further.
class LongPageView : public QAbstractScrollArea {
public:
    explicit LongPageView(QWidget* parent = nullptr);
    ~LongPageView() override;

    void show_page(std::shared_ptr<SlicedPage> page);
    const std::shared_ptr<SlicedPage>& page() const { return m_page; }

    // Every slice laid out at the view's width.
    bool whole() const;
    // How much of the page is laid out, in percent. It only goes forward:
    // a layout begun again (at another width, or once the page's code page
    // is known) counts on from where it stood.
    int percent() const;
    QString progress_text() const;
    bool progress_shown() const;
    int documents_held() const { return static_cast<int>(m_held.size()); }
    const QStringList& refused() const { return m_refused; }

    // Told once, between events, when the page's file turns out to have
    // changed since it was opened.
    std::function<void()> on_page_changed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The page takes the mouse, as a text browser does: a click on it is
    // the control's and goes no further.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int laid_out() const { return static_cast<int>(m_tops.size()) - 1; }
    void restart(int kept = 0);
    void lay_out_next();
    void lay_out_until(qreal bottom);
    void lay_out_one();
    bool find_slice(std::chrono::milliseconds budget);
    SliceDocument& document(int slice);
    void keep(int slice, std::unique_ptr<SliceDocument> document);
    void trim(int at_least);
    int slice_at(qreal y) const;
    void adjust_scroll_bars();
    void go_back_to_place();
    void show_progress();
    void stop_for_changed_page();

    std::shared_ptr<SlicedPage> m_page;
    int m_code_page_changes = 0; // of the page, when its layout began
    qreal m_width = -1;          // the width the slices are laid out at
    std::vector<qreal> m_tops { 0 }; // where each slice laid out begins, and where the last ends
    qreal m_widest = 0;
    qint64 m_done = 0;           // bytes of the page laid out
    qint64 m_kept_bytes = 0;     // of them, those kept when the layout began again
    int m_counted_before = 0;    // the percent shown when the layout began again
    bool m_change_told = false;
    // Where the view stood in a slice that is laid out anew: it goes back
    // there once the slice is laid out again, unless the user moves it.
    struct Place {
        int slice = 0;
        qreal within = 0; // of the slice's height
    };
    std::optional<Place> m_place;
    std::list<std::pair<int, std::unique_ptr<SliceDocument>>> m_held; // last drawn first
    QTimer m_next;
    QLabel* m_progress;
    QStringList m_refused;
};

}
