#include "platform/forms/TextWidths.h"

#include "platform/forms/Driver.h"
#include "platform/vb/Utf8.h"

#include <algorithm>

namespace forms {

namespace {

constexpr Twips kTwipsPerPoint = 20;

// The advance of a character in ems, near Arial's (and its metric twin's).
double em_width(char32_t c)
{
    if (c >= '0' && c <= '9')
        return 0.556;
    if (c == ' ' || c == '/' || c == '.' || c == ',' || c == ':' || c == ';' || c == '\'' || c == 'i' || c == 'j'
        || c == 'l' || c == 'f' || c == 't' || c == 'I')
        return 0.278;
    if (c == '-' || c == 'r')
        return 0.333;
    if (c == 'm' || c == 'M' || c == 'w' || c == 'W')
        return 0.833;
    if (c >= 'A' && c <= 'Z')
        return 0.667;
    if (c >= 'a' && c <= 'z')
        return 0.556;
    return 0.667; // other letters, mostly with marks: as wide as capitals, to be safe
}

}

Twips estimated_text_width(const Font& font, std::string_view text)
{
    double ems = 0;
    for (std::size_t pos = 0; pos < text.size();)
        ems += em_width(vb::utf8::next(text, pos));
    const double bold = font.bold ? 1.1 : 1.0;
    return static_cast<Twips>(ems * bold * font.size * kTwipsPerPoint);
}

Twips widest_text(const Font& font, const std::vector<std::string>& texts)
{
    Twips widest = 0;
    for (const std::string& text : texts)
        widest = std::max(widest, driver().text_width(font, text));
    return widest;
}

}
