/*
 * Keeps a running maximum of entry widths, each the sum of its characters' advances. Changing the
 * font refills the table of the first 256 characters, drops the other cached advances and resets
 * the maximum, since none of them hold for another font.
 */
#include "qtview/views/WidestEntry.h"

#include "qtview/views/TabStopDelegate.h"

#include <QString>

#include <cmath>

namespace qtview {

WidestEntry::WidestEntry(const QFont& font)
    : m_metrics(font)
{
    set_font(font); // the advances of the first characters
}

void WidestEntry::set_font(const QFont& font)
{
    m_metrics = QFontMetricsF(font);
    m_tab_stop = TabStopDelegate::tab_stop_distance(font);
    for (std::size_t c = 0; c < m_latin1.size(); ++c)
        m_latin1[c] = m_metrics.horizontalAdvance(QChar(static_cast<char16_t>(c)));
    m_others.clear();
    m_widest = 0;
}

// The advance of the character at `at`, which moves past it (a pair of
// surrogates is one character).
qreal WidestEntry::advance(const QString& text, qsizetype& at)
{
    const QChar c = text.at(at++);
    if (c.unicode() < m_latin1.size())
        return m_latin1[c.unicode()];
    // A pair is measured each time, since the cache is keyed by a single UTF-16 unit. `at` already
    // stands past the high half, hence the step back by one; an unpaired half goes through the
    // cache.
    if (c.isHighSurrogate() && at < text.size() && text.at(at).isLowSurrogate())
        return m_metrics.horizontalAdvance(text.mid(at++ - 1, 2));
    auto known = m_others.constFind(c.unicode());
    if (known == m_others.cend())
        known = m_others.insert(c.unicode(), m_metrics.horizontalAdvance(c));
    return *known;
}

void WidestEntry::measure(std::string_view utf8)
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    qreal x = 0;
    for (qsizetype at = 0; at < text.size();) {
        if (text.at(at) == QLatin1Char('\t') && m_tab_stop > 0) {
            // With stops every 40, a tab at 50 moves to 80, and one exactly at 80 moves on to 120.
            x = (std::floor(x / m_tab_stop) + 1) * m_tab_stop;
            ++at;
        } else {
            x += advance(text, at);
        }
    }
    m_widest = std::max(m_widest, x);
}

int WidestEntry::pixels() const { return static_cast<int>(std::ceil(m_widest)); }

}
