#include "qtview/Convert.h"

#include "platform/forms/Screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace qtview {

namespace {

int rounded(double value) { return static_cast<int>(std::lround(value)); }

// The system colours the windows name, by index, as the classic grey scheme
// shows them.
constexpr std::array<QRgb, 25> kSystemColors = {
    qRgb(212, 208, 200), // 0 scroll bars
    qRgb(58, 110, 165),  // 1 desktop
    qRgb(10, 36, 106),   // 2 active title
    qRgb(128, 128, 128), // 3 inactive title
    qRgb(212, 208, 200), // 4 menu bar
    qRgb(255, 255, 255), // 5 window background
    qRgb(0, 0, 0),       // 6 window frame
    qRgb(0, 0, 0),       // 7 menu text
    qRgb(0, 0, 0),       // 8 window text
    qRgb(255, 255, 255), // 9 active title text
    qRgb(212, 208, 200), // 10 active border
    qRgb(212, 208, 200), // 11 inactive border
    qRgb(128, 128, 128), // 12 application workspace
    qRgb(10, 36, 106),   // 13 highlight
    qRgb(255, 255, 255), // 14 highlight text
    qRgb(212, 208, 200), // 15 button face
    qRgb(128, 128, 128), // 16 button shadow
    qRgb(128, 128, 128), // 17 grey text
    qRgb(0, 0, 0),       // 18 button text
    qRgb(212, 208, 200), // 19 inactive title text
    qRgb(255, 255, 255), // 20 button highlight
    qRgb(64, 64, 64),    // 21 3D dark shadow
    qRgb(212, 208, 200), // 22 3D light
    qRgb(0, 0, 0),       // 23 tool tip text
    qRgb(255, 255, 225), // 24 tool tip background
};

}

int to_px_x(forms::Twips twips) { return rounded(twips / forms::screen().twips_per_pixel_x()); }
int to_px_y(forms::Twips twips) { return rounded(twips / forms::screen().twips_per_pixel_y()); }
forms::Twips to_twips_x(int px) { return static_cast<forms::Twips>(px * forms::screen().twips_per_pixel_x()); }
forms::Twips to_twips_y(int px) { return static_cast<forms::Twips>(px * forms::screen().twips_per_pixel_y()); }

QRect to_px(forms::Twips left, forms::Twips top, forms::Twips width, forms::Twips height)
{
    return QRect(to_px_x(left), to_px_y(top), to_px_x(width), to_px_y(height));
}

QColor to_qcolor(forms::Color color)
{
    auto bits = static_cast<std::uint32_t>(color);
    if (bits & 0x80000000u) {
        std::uint32_t index = bits & 0xFFu;
        return QColor(index < kSystemColors.size() ? kSystemColors[index] : kSystemColors[15]);
    }
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF), static_cast<int>((bits >> 16) & 0xFF));
}

forms::Color from_qcolor(const QColor& color)
{
    return forms::rgb(color.red(), color.green(), color.blue());
}

QString font_family(const std::string& name)
{
    QString lower = qstr(name).toLower();
    if (lower == "arial" || lower == "tahoma" || lower == "verdana" || lower == "microsoft sans serif"
        || lower == "ms sans serif" || lower == "helvetica")
        return QStringLiteral("Liberation Sans");
    if (lower == "courier new" || lower == "courier")
        return QStringLiteral("Liberation Mono");
    if (lower == "times new roman" || lower == "times")
        return QStringLiteral("Liberation Serif");
    return qstr(name);
}

QFont to_qfont(const forms::Font& font)
{
    QFont result(font_family(font.name));
    // Points to pixels: a point is 20 twips.
    result.setPixelSize(std::max(1, to_px_y(font.size * 20)));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    return result;
}

QString without_access_marks(const std::string& caption)
{
    QString text = qstr(caption);
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        result += text[i];
    }
    return result;
}

}
