#include "qtview/HtmlDocument.h"

#include "platform/vb/Strings.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QStringDecoder>

namespace qtview {

QVariant load_local_resource(int type, const QUrl& address, const QUrl& base, QStringList* refused)
{
    QUrl resolved = address.isRelative() ? base.resolved(address) : address;
    if (!resolved.isLocalFile()) {
        if (refused && !refused->contains(address.toString()))
            refused->append(address.toString());
        return {};
    }
    QFile file(resolved.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
        return read_page(bytes);
    return bytes;
}

QString read_page(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    std::string converted = vb::cp1252_to_utf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return QString::fromUtf8(converted.data(), static_cast<qsizetype>(converted.size()));
}

bool HtmlDocument::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_refused.clear();
    setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteDir().absolutePath() + u'/'));
    setHtml(read_page(file.readAll()));
    return true;
}

QVariant HtmlDocument::loadResource(int type, const QUrl& name)
{
    return load_local_resource(type, name, baseUrl(), &m_refused);
}

bool HtmlDocument::print_to(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    documentLayout()->setPaintDevice(&printer);
    QRectF page = printer.pageRect(QPrinter::DevicePixel);
    setPageSize(page.size());
    int pages = pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !printer.newPage())
            return false;
        painter.save();
        painter.translate(0, -page.height() * i);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, page.height() * i, page.width(), page.height());
        documentLayout()->draw(&painter, context);
        painter.restore();
    }
    return painter.end() && printer.printerState() != QPrinter::Error;
}

}
