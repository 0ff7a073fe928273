#pragma once

#include <QStringList>
#include <QTextDocument>

#include <optional>
#include <vector>

class QPaintDevice;
class QPainter;
class QPalette;

namespace qtview {

class SlicedPage;

// A stretch of a laid-out document, from `top` to `bottom`.
struct Span {
    qreal top = 0;
    qreal bottom = 0;
    // The lines of one block or the cells of one row, kept on one page
    // where they fit on one.
    bool block = false;
};

// One slice of a page laid out on its own, at a width, for a device (the
// screen or a printer). Its share of the page is the stretch of it to draw:
// from the top of the table it starts in (or its top) to the bottom of the
// table it ends in (or its bottom).
class SliceDocument : public QTextDocument {
public:
    // Where the slice is drawn. On the screen, whatever touches a stretch
    // is drawn with it. A printed stretch ends where no line is cut, and
    // each line goes on one page only: a line drawn again beyond the edge
    // of a page, hidden there, is still found by a search of the printout.
    enum class Output { Screen, Print };

    // The slice's `html`, laid out at once. `font` is the default font of
    // the text (a browser view's own font); pictures are read from this
    // machine only, and what was refused is added to `refused`. Printed on
    // sheets of `sheet` (their room below the top margin), a paragraph
    // taller than a sheet becomes a block a line, so that each of its
    // lines goes to paper once where it is cut.
    SliceDocument(const SlicedPage& page, int slice, const QString& html, QPaintDevice* device, qreal width,
        const QFont& font, QStringList* refused, Output output = Output::Screen, qreal sheet = 0);
    // The same, read from the page.
    SliceDocument(const SlicedPage& page, int slice, QPaintDevice* device, qreal width, const QFont& font,
        QStringList* refused);

    const Span& share() const { return m_share; }
    qreal height() const { return m_share.bottom - m_share.top; }
    // The widest the slice draws.
    qreal width() const;

    // Draws the stretch of the share from `from` to `to` (counted from the
    // share's top) with its top at `at`.
    void draw(QPainter& painter, qreal from, qreal to, QPointF at, const QPalette& palette);

    // What a page's end must not cut: every line of text, and the lines of
    // each block of several, each row of a table and, printed, the page's
    // foot, so that they go on the next page whole where they fit on one,
    // counted from the share's top.
    std::vector<Span> unbreakable() const;

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    Span share_of(const SlicedPage& page, int slice);
    std::optional<Span> foot() const;

    QStringList* m_refused;
    Output m_output;
    Span m_share;
    // The page's foot may be in this slice: the slice is the page's last,
    // and its body is a table below the heading.
    bool m_may_hold_foot = false;
};

}
