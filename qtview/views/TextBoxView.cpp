/*
 * Keeps a Qt text widget and the model's text box in step, with a line edit for one line and a
 * plain text edit for several. Changes in the model arrive through sync_kind; edits and selections
 * made in the widget go back through feed_edit and feed_selection, which do nothing while the view
 * is mirroring or detached. The two sides count differently: the model's positions count a
 * surrogate pair as one character and include carriage returns, which the widget of several lines
 * does not hold.
 */
#include "qtview/views/TextBoxView.h"

#include "platform/forms/TextBox.h"
#include "qtview/Convert.h"
#include "qtview/ModelCall.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace qtview {

namespace {

// The UTF-16 units of the character at i. The test against the size keeps a high surrogate that
// ends the text from counting a unit beyond it.
int units_at(const QString& text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
}

Qt::Alignment alignment_of(int alignment)
{
    switch (alignment) {
    case 1: return Qt::AlignRight | Qt::AlignVCenter;
    case 2: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}

// Walks the model's text by characters and adds up the units the widget shows. With carriage
// returns dropped, position 3 in "a\r\nb" gives 2, just before the b. A position past the end
// gives the end of the text.
int shown_position(const QString& model_text, int position, bool drop_cr)
{
    int shown = 0;
    qsizetype i = 0;
    for (int chars = 0; i < model_text.size() && chars < position; ++chars) {
        int units = units_at(model_text, i);
        if (!(drop_cr && model_text[i] == u'\r'))
            shown += units;
        i += units;
    }
    return shown;
}

// The way back: 2 shown in "a\r\nb" gives 3. The walk stops as soon as enough units are passed, so
// 1 gives 1, in front of the carriage return and never between it and the line feed. A position
// inside a surrogate pair comes out after the pair.
int model_position(const QString& model_text, int shown, bool drop_cr)
{
    int at = 0;
    int chars = 0;
    for (qsizetype i = 0; i < model_text.size() && at < shown; ++chars) {
        int units = units_at(model_text, i);
        if (!(drop_cr && model_text[i] == u'\r'))
            at += units;
        i += units;
    }
    return chars;
}

// Makes just one of the two widgets; the other methods tell the kinds of box apart by which
// pointer is set.
TextBoxView::TextBoxView(FormWindow& window, forms::TextBox& box)
    : ControlView(window, box)
    , m_box(box)
{
    if (!box.multi_line()) {
        m_line = new QLineEdit(parent_widget());
        adopt(m_line);
        QObject::connect(m_line, &QLineEdit::textEdited, this, [this](const QString& text) { feed_edit(text); });
        QObject::connect(m_line, &QLineEdit::selectionChanged, this, [this] {
            // With nothing selected there is only a caret, which the cursorPositionChanged handler
            // below reports.
            if (!m_line->hasSelectedText())
                return;
            const int caret = m_line->cursorPosition();
            const int start = m_line->selectionStart();
            // The line edit gives no anchor, so it is taken as the end away from the caret:
            // dragging from 5 back to 2 leaves caret and start at 2, and the anchor is the
            // selection's end, 5.
            feed_selection(caret == start ? m_line->selectionEnd() : start, caret);
        });
        QObject::connect(m_line, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
            if (!m_line->hasSelectedText())
                feed_selection(now, now);
        });
        return;
    }
    m_lines = new QPlainTextEdit(parent_widget());
    adopt(m_lines);
    // Mouse events of a scroll area arrive at its viewport, not at the widget itself.
    watch(m_lines->viewport());
    int bars = box.scroll_bars();
    m_lines->setHorizontalScrollBarPolicy(bars & 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_lines->setVerticalScrollBarPolicy(bars & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Bit 1 of the setting is the bar across and bit 2 the bar down, so 3 shows both. Lines wrap
    // only where there is no bar across to reach their ends.
    m_lines->setLineWrapMode(bars & 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    // Unlike the line edit's textEdited, this signal also follows setPlainText, so the mirroring
    // test in feed_edit matters here.
    QObject::connect(m_lines, &QPlainTextEdit::textChanged, this, [this] { feed_edit(m_lines->toPlainText()); });
    QObject::connect(m_lines, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        QTextCursor cursor = m_lines->textCursor();
        feed_selection(cursor.anchor(), cursor.position());
    });
}

void TextBoxView::sync_kind(forms::Property property)
{
    switch (property) {
    case forms::Property::Text:
        // Text first: setting it moves the caret, and the selection's positions count within the
        // new text.
        apply_text();
        apply_selection();
        break;
    case forms::Property::Selection:
        // While feed_selection runs, the widget already shows this selection, and setting it again
        // would only echo it.
        if (!m_feeding)
            apply_selection();
        break;
    case forms::Property::Locked:
        if (m_line)
            m_line->setReadOnly(m_box.locked());
        else
            m_lines->setReadOnly(m_box.locked());
        break;
    case forms::Property::Style:
        if (m_line) {
            m_line->setAlignment(alignment_of(m_box.alignment()));
            m_line->setFrame(m_box.border_style() != 0);
        } else {
            m_lines->setFrameShape(m_box.border_style() != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
        }
        break;
    default:
        break;
    }
}

// A framed box of one line lights its frame up; a box of several lines
// or one without a frame shows the focus mark.
bool TextBoxView::shows_focus_itself() const
{
    return m_line && m_line->hasFrame();
}

void TextBoxView::apply_text()
{
    QString text = qstr(m_box.text());
    if (m_line) {
        // Setting the same text again would still move the caret and clear the undo history.
        if (m_line->text() != text)
            m_line->setText(text);
        return;
    }
    // The widget gives its lines back parted by line feeds alone, so the comparison needs the
    // model's text in that form.
    text.remove(u'\r');
    if (m_lines->toPlainText() != text)
        m_lines->setPlainText(text);
}

// The selection runs from its anchor to the caret, so that a selection
// stretched leftwards shows the caret at its left end.
void TextBoxView::apply_selection()
{
    QString text = qstr(m_box.text());
    bool drop_cr = m_lines != nullptr;
    int anchor = shown_position(text, m_box.anchor(), drop_cr);
    int caret = shown_position(text, m_box.caret(), drop_cr);
    if (m_line) {
        // A negative length puts the caret at the left end: anchor 5 and caret 2 call
        // setSelection(5, -3).
        if (anchor != caret)
            m_line->setSelection(anchor, caret - anchor);
        else
            m_line->setCursorPosition(caret);
        return;
    }
    QTextCursor cursor(m_lines->document());
    cursor.setPosition(anchor);
    // The first setPosition moves anchor and caret together; KeepAnchor then moves the caret
    // alone.
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    m_lines->setTextCursor(cursor);
}

// A selection made with the mouse becomes SelStart and SelLength; no event runs.
void TextBoxView::feed_selection(int anchor, int caret)
{
    if (mirroring() || detached())
        return;
    QString text = qstr(m_box.text());
    bool drop_cr = m_lines != nullptr;
    int model_anchor = model_position(text, anchor, drop_cr);
    int model_caret = model_position(text, caret, drop_cr);
    // Raised around the call so that a Selection notice sent during it does not reach
    // apply_selection.
    m_feeding = true;
    model_call([&] { m_box.select(model_anchor, model_caret); });
    m_feeding = false;
}

// An edit that did not come through the keys (the context menu's Paste,
// dropping text): the model takes it as the user's, or refuses it.
void TextBoxView::feed_edit(const QString& shown)
{
    if (mirroring() || detached())
        return;
    QString text = shown;
    // Gives the line breaks the carriage returns that apply_text took out: "a\nb" goes to the
    // model as "a\r\nb".
    if (m_lines)
        text.replace(u'\n', QStringLiteral("\r\n"));
    to_model([&] { m_box.user_edit(str(text)); });
}

}
