#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

#include <array>
#include <string_view>

namespace qtview {

// How wide the widest entry of a list that scrolls sideways is drawn, in
// pixels. Entries are measured one by one as they come, by the advances of
// their characters, each character's looked up once: measuring each
// entry's whole text through the font would cost a list of 100,000 entries
// a second. A tab reaches the list box's next tab stop.
class WidestEntry {
public:
    explicit WidestEntry(const QFont& font);

    // Forgets every entry measured, and measures in `font` from now on.
    void set_font(const QFont& font);
    void forget() { m_widest = 0; }
    void measure(std::string_view utf8);
    int pixels() const;

private:
    qreal advance(const QString& text, qsizetype& at);

    QFontMetricsF m_metrics;
    qreal m_tab_stop = 0;
    std::array<qreal, 256> m_latin1 {};
    QHash<char16_t, qreal> m_others;
    qreal m_widest = 0;
};

}
