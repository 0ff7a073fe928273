#include "platform/vb/Dates.h"

#include <vector>

#include "platform/vb/DateParts.h"
#include "platform/vb/Formatting.h"
#include "platform/vb/RegionalOrder.h"

namespace vb {

namespace {

// One piece of a Win32 date picture: a field ("yyyy", "MM", "d") or the
// text between fields, unquoted.
struct Piece {
    char field = 0; // 'd', 'M', 'y', 'g'; 0 for text
    std::size_t count = 0;
    std::string text;
};

bool is_field_letter(char c) { return c == 'd' || c == 'M' || c == 'y' || c == 'g'; }

std::vector<Piece> pieces_of(std::string_view picture)
{
    std::vector<Piece> pieces;
    const auto text = [&pieces](std::string_view part) {
        if (pieces.empty() || pieces.back().field != 0)
            pieces.push_back({});
        pieces.back().text += part;
    };
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\'') {
            const auto end = picture.find('\'', i + 1);
            text(picture.substr(i + 1, end == std::string_view::npos ? end : end - i - 1));
            i = end == std::string_view::npos ? picture.size() : end + 1;
        } else if (is_field_letter(c)) {
            std::size_t end = i;
            while (end < picture.size() && picture[end] == c)
                ++end;
            pieces.push_back({ c, end - i, {} });
            i = end;
        } else {
            text(picture.substr(i, 1));
            ++i;
        }
    }
    return pieces;
}

// The slot of a field written in numbers; nullptr for a name, an era or a
// day of the year.
std::string* unit_slot(const Piece& piece, DateUnits& units)
{
    if (piece.field == 'd' && piece.count <= 2)
        return &units.day;
    if (piece.field == 'M' && piece.count <= 2)
        return &units.month;
    if (piece.field == 'y')
        return &units.year;
    return nullptr;
}

}

std::optional<DateUnits> regional_date_units()
{
    const std::vector<Piece> pieces = pieces_of(regional_short_date_format());
    DateUnits units;
    int numbers = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].field == 0)
            continue;
        std::string* slot = unit_slot(pieces[i], units);
        // Names, or a field written twice: the texts name no number.
        if (!slot || !slot->empty() || i + 1 >= pieces.size() || pieces[i + 1].field != 0)
            return std::nullopt;
        *slot = pieces[i + 1].text;
        ++numbers;
    }
    if (numbers != 3)
        return std::nullopt;
    return units;
}

std::string regional_date_text(double date, const std::function<bool(std::string_view)>& holds)
{
    if (!dates::in_range(date))
        return {};
    long day = 0;
    long seconds = 0;
    dates::split(date, day, seconds);
    const std::vector<Piece> pieces = pieces_of(regional_short_date_format());
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        if (piece.field != 0)
            out += formatting::win32_date_picture(static_cast<double>(day), std::string(piece.count, piece.field));
        else if (holds(piece.text))
            out += piece.text;
        else if (i > 0 && i + 1 < pieces.size())
            out += '/'; // between two fields, as the stored form separates them
    }
    return out;
}

}
