#pragma once

#include <QStringList>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace qtview {

// What an HTML page may load: files on this machine (by a file: address
// or relative to the page), nothing from the network. A refused address is
// added to `refused` when given.
QVariant load_local_resource(int type, const QUrl& address, const QUrl& base, QStringList* refused);

// The text of a page file: UTF-8 when it is valid UTF-8, otherwise
// Windows-1252, in which the printed pages are written.
QString read_page(const QByteArray& bytes);
QString windows_1252(QByteArrayView bytes);

// Whether bytes fed in pieces are valid UTF-8 (the rule read_page
// decides by): no overlong form, no surrogate, nothing past U+10FFFF.
class Utf8Check {
public:
    void feed(QByteArrayView bytes);
    // Valid so far.
    bool valid() const { return !m_bad; }
    // No sequence left open by the last byte fed.
    bool complete() const { return m_needed == 0; }

private:
    int m_needed = 0;
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
    bool m_bad = false;
};

// The page with a block begun after each horizontal rule that text follows.
// A text document puts inline text that follows a rule into the rule's own
// block, where the rule is drawn at the block's foot: the rule would stand
// under that text, not above it.
QString separate_rules(QString html);

// The document with a block of its own for each rule that stands in the
// block right after a table (where the table's last cell is empty, the
// rule that follows the table lands in that block). That block is laid out
// beside the table's last row: the rule would be drawn there, from the
// table's right edge on, not under the table across the page.
void rules_below_tables(QTextDocument& document);

// An HTML page shown or printed as a document: it runs no script (a text
// document has none) and loads nothing remote.
class HtmlDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

    // Reads a local page; false when the file cannot be read.
    bool load(const QString& path);
    const QStringList& refused() const { return m_refused; }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QStringList m_refused;
};

}
