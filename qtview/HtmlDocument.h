#pragma once

#include <QStringList>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

class QPrinter;

namespace qtview {

// What an HTML page may load: files on this machine (by a file: address
// or relative to the page), nothing from the network. A refused address is
// added to `refused` when given.
QVariant load_local_resource(int type, const QUrl& address, const QUrl& base, QStringList* refused);

// The text of a page file: UTF-8 when it is valid UTF-8 (or says so),
// otherwise Windows-1252, in which the printed pages are written.
QString read_page(const QByteArray& bytes);

// An HTML page shown or printed as a document: it runs no script (a text
// document has none) and loads nothing remote.
class HtmlDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

    // Reads a local page; false when the file cannot be read.
    bool load(const QString& path);
    const QStringList& refused() const { return m_refused; }

    // Prints every page on the printer; false when the printer refused (no
    // such printer, no file to write), so that a failure is never taken
    // for a printed page.
    bool print_to(QPrinter& printer);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QStringList m_refused;
};

}
