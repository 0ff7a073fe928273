#include "qtview/SliceDocument.h"

#include "qtview/HtmlDocument.h"
#include "qtview/SlicedPage.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>

namespace qtview {

namespace {

// Whether a block draws anything a page's end could cut: text, a picture,
// a rule.
bool shows_something(const QTextBlock& block)
{
    return block.length() > 1 || block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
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
    qreal width, const QFont& font, QStringList* refused)
    : m_refused(refused)
{
    setDefaultFont(font);
    setBaseUrl(page.base());
    documentLayout()->setPaintDevice(device);
    setTextWidth(width);
    setHtml(html);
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
    painter.save();
    painter.translate(at.x(), at.y() - region.top());
    painter.setClipRect(region, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette;
    context.clip = region;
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
    }
    std::vector<Span> inside;
    for (const Span& span : spans)
        if (span.bottom > m_share.top && span.top < m_share.bottom)
            inside.push_back({ std::max(span.top, m_share.top) - m_share.top,
                std::min(span.bottom, m_share.bottom) - m_share.top });
    return inside;
}

QVariant SliceDocument::loadResource(int type, const QUrl& name)
{
    return load_local_resource(type, name, baseUrl(), m_refused);
}

}
