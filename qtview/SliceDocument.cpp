#include "qtview/SliceDocument.h"

#include "qtview/HtmlDocument.h"
#include "qtview/SlicedPage.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <limits>

namespace qtview {

namespace {

// Whether a block draws anything a page's end could cut: text, a picture,
// a rule.
bool shows_something(const QTextBlock& block)
{
    return block.length() > 1 || block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

// Replaces the line separator before `position` by a block break, or
// puts one there when there is none.
void break_block_at(QTextCursor& at, int position, const QTextBlockFormat& format)
{
    at.setPosition(position);
    if (at.document()->characterAt(position - 1) == QChar::LineSeparator)
        at.setPosition(position - 1, QTextCursor::KeepAnchor);
    at.insertBlock(format, at.charFormat());
}

// A line break of a block without margins or indent begins a block of
// the same look instead: the lines stand where they stood, and each is a
// block of its own. The layout draws with a stretch the last line of a
// block above it as well as the lines in it; a line that is a block of its
// own is drawn only with the stretch that holds it.
void break_lines_into_blocks(QTextDocument& document)
{
    std::vector<int> breaks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        if (format.topMargin() != 0 || format.bottomMargin() != 0 || format.textIndent() != 0
            || format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            continue;
        const QString text = block.text();
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == QChar::LineSeparator)
                breaks.push_back(block.position() + static_cast<int>(i));
    }
    // From the last, so that the places ahead stay where they are.
    QTextCursor at(&document);
    at.beginEditBlock();
    for (auto each = breaks.rbegin(); each != breaks.rend(); ++each) {
        at.setPosition(*each);
        break_block_at(at, *each + 1, at.blockFormat());
    }
    at.endEditBlock();
}

// A paragraph cut between two sheets would be drawn on the lower sheet
// with the line above the cut too, hidden under the sheet's edge and still
// found by a search of the printout: the layout draws a block's lines from
// the last one above the stretch it draws. A paragraph taller than a sheet
// is always cut, so each of its lines becomes a block of its own, standing
// where it stood: the first keeps the paragraph's top margin and indent,
// the last its bottom margin. Justified text and list items stay whole, as
// blocks a line would not look the same.
void split_tall_blocks(QTextDocument& document, qreal sheet)
{
    struct Tall {
        int start = 0;
        std::vector<int> lines; // where each line after the first begins
        QTextBlockFormat format;
    };
    const QAbstractTextDocumentLayout& layout = *document.documentLayout();
    std::vector<Tall> tall;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        if (!lines || lines->lineCount() < 2 || block.textList() || (block.blockFormat().alignment() & Qt::AlignJustify)
            || layout.blockBoundingRect(block).height() <= sheet)
            continue;
        Tall each { block.position(), {}, block.blockFormat() };
        for (int i = 1; i < lines->lineCount(); ++i)
            each.lines.push_back(block.position() + lines->lineAt(i).textStart());
        tall.push_back(std::move(each));
    }
    // From the last, so that the places ahead stay where they are.
    QTextCursor at(&document);
    at.beginEditBlock();
    for (auto block = tall.rbegin(); block != tall.rend(); ++block) {
        QTextBlockFormat line = block->format;
        line.setTopMargin(0);
        line.setTextIndent(0);
        QTextBlockFormat last = line;
        line.setBottomMargin(0);
        for (auto start = block->lines.rbegin(); start != block->lines.rend(); ++start)
            break_block_at(at, *start, start == block->lines.rbegin() ? last : line);
        QTextBlockFormat first = block->format;
        first.setBottomMargin(0);
        at.setPosition(block->start);
        at.setBlockFormat(first);
    }
    at.endEditBlock();
}

// The tables of a frame and of the frames in it, at any depth.
void collect_tables(QTextFrame* frame, std::vector<QTextTable*>& tables)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables.push_back(table);
        collect_tables(child, tables);
    }
}

// Where the text of a table's row stands: from the top of the highest of
// its cells' first blocks to the foot of the lowest of their last blocks.
// A cell that spans rows joins them.
Span row_of(const QAbstractTextDocumentLayout& layout, const QTextTable& table, int row)
{
    Span span { std::numeric_limits<qreal>::max(), std::numeric_limits<qreal>::lowest(), true };
    for (int column = 0; column < table.columns(); ++column) {
        const QTextTableCell cell = table.cellAt(row, column);
        span.top = std::min(span.top, layout.blockBoundingRect(cell.firstCursorPosition().block()).top());
        span.bottom = std::max(span.bottom, layout.blockBoundingRect(cell.lastCursorPosition().block()).bottom());
    }
    return span;
}

std::vector<QTextTable*> top_level_tables(const QTextDocument& document)
{
    std::vector<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables.push_back(table);
    return tables;
}

}

SliceDocument::SliceDocument(const SlicedPage& page, int slice, const QString& html, QPaintDevice* device,
    qreal width, const QFont& font, QStringList* refused, Output output, qreal sheet)
    : m_refused(refused)
    , m_output(output)
{
    setDefaultFont(font);
    setBaseUrl(page.base());
    documentLayout()->setPaintDevice(device);
    setTextWidth(width);
    setHtml(html);
    // The layout lays a document out in steps, as far as it is asked: the
    // slice's height would stop where its first step stops, and changed
    // before its last step it leaves the blocks after the changes unlaid,
    // so that a page's foot would not be printed. All of it is laid out
    // now, before the changes below, which it then follows as edits.
    documentLayout()->blockBoundingRect(lastBlock());
    rules_below_tables(*this);
    if (output == Output::Print) {
        break_lines_into_blocks(*this);
        if (sheet > 0)
            split_tall_blocks(*this, sheet);
        const std::size_t tables = top_level_tables(*this).size();
        m_may_hold_foot = page.scanned() && slice + 1 == page.count() && tables >= (slice > 0 ? 1u : 2u);
    }
    m_share = share_of(page, slice);
}

SliceDocument::SliceDocument(const SlicedPage& page, int slice, QPaintDevice* device, qreal width,
    const QFont& font, QStringList* refused)
    : SliceDocument(page, slice, page.html(slice), device, width, font, refused)
{
}

// The share begins at the top of the table it starts in, or of the line
// it starts with, and ends at the foot of the table or the line it ends
// in; the first begins at the page's top and the last ends at its foot.
Span SliceDocument::share_of(const SlicedPage& page, int slice)
{
    const QAbstractTextDocumentLayout& layout = *documentLayout();
    Span share { 0, layout.documentSize().height() };
    const std::vector<QTextTable*> tables = top_level_tables(*this);
    if (page.starts_in_table(slice) && !tables.empty())
        share.top = layout.frameBoundingRect(tables.front()).top();
    if (page.starts_in_line(slice))
        share.top = layout.blockBoundingRect(begin()).top();
    if (page.ends_in_table(slice) && !tables.empty())
        share.bottom = layout.frameBoundingRect(tables.back()).bottom();
    if (page.ends_in_line(slice))
        share.bottom = layout.blockBoundingRect(lastBlock()).bottom();
    return share;
}

qreal SliceDocument::width() const { return std::max(textWidth(), documentLayout()->documentSize().width()); }

void SliceDocument::draw(QPainter& painter, qreal from, qreal to, QPointF at, const QPalette& palette)
{
    const QRectF region(0, m_share.top + from, width(), to - from);
    // A dot and a half inside the edges leaves out what only touches
    // them, and no line is that short.
    const QRectF inside = region.adjusted(0, 1.5, 0, -1.5);
    if (m_output == Output::Print && inside.height() <= 0)
        return; // a sliver, too thin to hold any line
    painter.save();
    painter.translate(at.x(), at.y() - region.top());
    painter.setClipRect(region, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette;
    context.clip = m_output == Output::Screen ? region : inside;
    documentLayout()->draw(&painter, context);
    painter.restore();
}

std::vector<Span> SliceDocument::unbreakable() const
{
    const QAbstractTextDocumentLayout& layout = *documentLayout();
    std::vector<Span> spans;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        if (!shows_something(block))
            continue; // an empty paragraph beside a table is laid out over its last row
        const qreal top = layout.blockBoundingRect(block).top();
        const QTextLayout* lines = block.layout();
        for (int i = 0; lines && i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            spans.push_back({ top + line.y(), top + line.y() + line.height() });
        }
        // The layout draws the last line of a block above a page with that
        // page too: a block on one page has no such line.
        if (lines && lines->lineCount() > 1)
            spans.push_back({ spans[spans.size() - static_cast<std::size_t>(lines->lineCount())].top, spans.back().bottom, true });
    }
    // A table's row goes on the next page whole where it fits on one: its
    // cells may hold several blocks (a value with a line break), or blocks
    // of different heights side by side.
    std::vector<QTextTable*> tables;
    collect_tables(rootFrame(), tables);
    for (const QTextTable* table : tables)
        for (int row = 0; row < table->rows(); ++row)
            spans.push_back(row_of(layout, *table, row));
    if (const std::optional<Span> lines = foot())
        spans.push_back(*lines);
    std::vector<Span> inside;
    for (const Span& span : spans)
        if (span.bottom > m_share.top && span.top < m_share.bottom)
            inside.push_back({ std::max(span.top, m_share.top) - m_share.top,
                std::min(span.bottom, m_share.bottom) - m_share.top, span.block });
    return inside;
}

// The lines after the page's last table, from the first that shows
// something to the foot of the last.
std::optional<Span> SliceDocument::foot() const
{
    if (!m_may_hold_foot)
        return std::nullopt;
    const std::vector<QTextTable*> tables = top_level_tables(*this);
    const QAbstractTextDocumentLayout& layout = *documentLayout();
    std::optional<Span> lines;
    bool after_tables = false;
    for (QTextFrame::iterator it = rootFrame()->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame()) {
            after_tables = it.currentFrame() == tables.back();
            continue;
        }
        if (!after_tables || !shows_something(it.currentBlock()))
            continue;
        const QRectF block = layout.blockBoundingRect(it.currentBlock());
        if (!lines)
            lines = Span { block.top(), block.bottom(), true };
        lines->bottom = std::max(lines->bottom, block.bottom());
    }
    return lines;
}

QVariant SliceDocument::loadResource(int type, const QUrl& name)
{
    return load_local_resource(type, name, baseUrl(), m_refused);
}

}
