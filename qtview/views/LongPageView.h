#pragma once

#include <QAbstractScrollArea>
#include <QStringList>
#include <QTimer>

#include <list>
#include <memory>
#include <vector>

class QLabel;

namespace qtview {

class SliceDocument;
class SlicedPage;

// Shows a long page slice by slice, as a text browser would show it whole:
// the slices in sight are laid out at once, the rest one at a time while
// the event loop runs, and the scroll range grows as they are done. A note
// at the foot of the view counts how much is done until the page is whole.
// Only the few slices last drawn are held.
class LongPageView : public QAbstractScrollArea {
public:
    explicit LongPageView(QWidget* parent = nullptr);
    ~LongPageView() override;

    void show_page(std::shared_ptr<const SlicedPage> page);
    const std::shared_ptr<const SlicedPage>& page() const { return m_page; }

    // Every slice laid out at the view's width.
    bool whole() const;
    // How much of the page is laid out, in percent.
    int percent() const;
    QString progress_text() const;
    bool progress_shown() const;
    int documents_held() const { return static_cast<int>(m_held.size()); }
    const QStringList& refused() const { return m_refused; }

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
    void restart();
    void lay_out_next();
    void lay_out_until(qreal bottom);
    void lay_out_one();
    SliceDocument& document(int slice);
    void keep(int slice, std::unique_ptr<SliceDocument> document);
    void trim(int at_least);
    int slice_at(qreal y) const;
    void adjust_scroll_bars();
    void show_progress();

    std::shared_ptr<const SlicedPage> m_page;
    qreal m_width = -1;          // the width the slices are laid out at
    std::vector<qreal> m_tops { 0 }; // where each slice laid out begins, and where the last ends
    qreal m_widest = 0;
    qsizetype m_done = 0;        // characters of the page laid out
    std::list<std::pair<int, std::unique_ptr<SliceDocument>>> m_held; // last drawn first
    QTimer m_next;
    QLabel* m_progress;
    QStringList m_refused;
};

}
