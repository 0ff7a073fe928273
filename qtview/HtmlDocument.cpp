/*
 * Loads local HTML pages into a text document, keeping remote addresses out and adjusting
 * horizontal rules so that they are drawn where the page puts them. A page passes through
 * decoding, a rewrite of its source, Qt's HTML import and a repair of the finished document, in
 * that order. Resources the page names come back through loadResource, which needs the base
 * address set beforehand and notes refusals in m_refused. The UTF-8 check stands apart and keeps
 * its state between calls.
 */
#include "qtview/HtmlDocument.h"

#include "platform/vb/Strings.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

#include <vector>

namespace qtview {

QVariant load_local_resource(int type, const QUrl& address, const QUrl& base, QStringList* refused)
{
    QUrl resolved = address.isRelative() ? base.resolved(address) : address;
    if (!resolved.isLocalFile()) {
        // The address is noted as the page wrote it, once however often it is asked for. A local
        // file that can't be opened gives an empty result too, but isn't noted as refused.
        if (refused && !refused->contains(address.toString()))
            refused->append(address.toString());
        return {};
    }
    QFile file(resolved.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // Text resources are decoded here by the same rule as pages; others, such as images, stay raw
    // bytes.
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
        return read_page(bytes);
    return bytes;
}

QString read_page(const QByteArray& bytes)
{
    // The decoding runs on conversion to QString, so hasError() means something only after that.
    // One invalid sequence turns the whole page to Windows-1252: a lone E9 before a space becomes
    // é.
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return windows_1252(bytes);
}

QString windows_1252(QByteArrayView bytes)
{
    std::string converted = vb::cp1252_to_utf8(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())));
    return QString::fromUtf8(converted.data(), static_cast<qsizetype>(converted.size()));
}

void Utf8Check::feed(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size() && !m_bad; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // E2 82 AC passes: E2 asks for two more bytes, and each lowers m_needed. E0 80 fails, as
        // 80 lies below A0. The narrowed range holds for the second byte only, hence the reset. C3
        // 41 leaves complete() true but valid() false, so callers need both.
        if (m_needed > 0) {
            m_bad = b < m_low || b > m_high;
            m_low = 0x80;
            m_high = 0xBF;
            --m_needed;
            continue;
        }
        if (b < 0x80)
            continue;
        if (b >= 0xC2 && b <= 0xDF) {
            m_needed = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            m_needed = 2;
            m_low = b == 0xE0 ? 0xA0 : 0x80; // no overlong form
            m_high = b == 0xED ? 0x9F : 0xBF; // no surrogate
        } else if (b >= 0xF0 && b <= 0xF4) {
            m_needed = 3;
            m_low = b == 0xF0 ? 0x90 : 0x80;
            m_high = b == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
        } else {
            m_bad = true;
        }
    }
}

QString separate_rules(QString html)
{
    // The lookahead consumes nothing, so the text stays: "<hr>Total" becomes
    // "<hr><div></div>Total", while "<hr><p>" is left alone.
    static const QRegularExpression rule(QStringLiteral("(<hr\\b[^>]*>)(?=\\s*(?:[^<\\s]|<(?:a|abbr|b|big|br|cite|code|em|font|i|img|kbd|nobr|q|s|samp|small|span|strike|strong|sub|sup|tt|u)\\b))"),
        QRegularExpression::CaseInsensitiveOption);
    if (!html.contains(u"<hr", Qt::CaseInsensitive))
        return html;
    return html.replace(rule, QStringLiteral("\\1<div></div>"));
}

void rules_below_tables(QTextDocument& document)
{
    std::vector<int> rules;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            continue;
        // The previous block must lie in a table that ends before this block, which rules out
        // blocks inside the same table.
        const QTextTable* table = QTextCursor(block.previous()).currentTable();
        if (block.previous().isValid() && table && table->lastPosition() < block.position())
            rules.push_back(block.position());
    }
    if (rules.empty())
        return;
    // A layout changed before it has laid out the whole document leaves
    // what follows the change unlaid.
    document.documentLayout()->blockBoundingRect(document.lastBlock());
    // From the last, so that the places ahead stay where they are.
    QTextCursor at(&document);
    at.beginEditBlock();
    for (auto each = rules.rbegin(); each != rules.rend(); ++each) {
        at.setPosition(*each);
        at.insertBlock(at.blockFormat(), at.charFormat()); // the rule goes on in the new block
        at.setPosition(*each);
        QTextBlockFormat beside = at.blockFormat();
        beside.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        at.setBlockFormat(beside);
    }
    at.endEditBlock();
}

bool HtmlDocument::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_refused.clear();
    // The closing slash makes "a.png" resolve inside the page's directory instead of beside it.
    setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteDir().absolutePath() + u'/'));
    setHtml(separate_rules(read_page(file.readAll())));
    rules_below_tables(*this);
    return true;
}

QVariant HtmlDocument::loadResource(int type, const QUrl& name)
{
    return load_local_resource(type, name, baseUrl(), &m_refused);
}

}
