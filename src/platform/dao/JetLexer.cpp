/*
 * Turns a Jet SQL text into a flat list of tokens and reads the dates written between number
 * signs. One position moves through the text: blanks are skipped, the first character picks a
 * reader, and that reader leaves the position just past its token. Quotes, brackets and number
 * signs are already undone in the token text, and a date has become its serial number. Text that
 * fits no reader raises a syntax error quoting the place. The date helpers report failure by
 * returning false, which the lexer turns into such an error.
 */
#include "platform/dao/JetLexer.h"

#include <cctype>
#include <charconv>

#include "platform/dao/Constants.h"
#include "platform/dao/DaoError.h"
#include "platform/vb/Dates.h"

namespace dao::detail {

namespace {

// The casts matter here and below: the ctype functions are undefined for a negative char, which a
// byte above 0x7F can be.
bool is_word_start(char c)
{
    // Bytes of multi-byte UTF-8 characters count as letters: Jet names may
    // hold accented letters.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool is_word_char(char c)
{
    return is_word_start(c) || std::isdigit(static_cast<unsigned char>(c));
}

bool is_digit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c));
}

// Quotes at most 40 bytes from `offset`, which must not lie past the end of `sql`; callers pass
// the start of a token.
[[noreturn]] void syntax_error(std::string_view sql, std::size_t offset, std::string_view what)
{
    raise(errc::kSyntaxError,
        std::string(what) + " in query expression '" + std::string(sql.substr(offset, 40)) + "'.");
}

class Lexer {
public:
    explicit Lexer(std::string_view sql)
        : m_sql(sql)
    {
    }

    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        while (true) {
            skip_blanks();
            if (m_pos >= m_sql.size())
                break;
            tokens.push_back(next());
        }
        // The End token closes the list even for an empty text, so a parser can look at the
        // current token without first testing for an empty list.
        tokens.push_back({ TokenKind::End, "", m_sql.size() });
        return tokens;
    }

private:
    void skip_blanks()
    {
        while (m_pos < m_sql.size() && std::isspace(static_cast<unsigned char>(m_sql[m_pos])))
            ++m_pos;
    }

    // Needs `m_pos` on a character; run() ensures that by testing for the end after skipping
    // blanks.
    Token next()
    {
        const std::size_t start = m_pos;
        const char c = m_sql[m_pos];
        if (is_word_start(c))
            return word(start);
        // A point begins a number only when a digit follows: ".5" is one Number, while the point
        // in "t.name" is a Symbol.
        if (is_digit(c) || (c == '.' && m_pos + 1 < m_sql.size() && is_digit(m_sql[m_pos + 1])))
            return number(start);
        switch (c) {
        case '\'':
        case '"':
            return quoted_text(start, c);
        case '[':
            return bracketed(start);
        case '#':
            return date(start);
        case '?':
            ++m_pos;
            return { TokenKind::Param, "?", start };
        default:
            return symbol(start);
        }
    }

    Token word(std::size_t start)
    {
        while (m_pos < m_sql.size() && is_word_char(m_sql[m_pos]))
            ++m_pos;
        return { TokenKind::Word, std::string(m_sql.substr(start, m_pos - start)), start };
    }

    Token number(std::size_t start)
    {
        while (m_pos < m_sql.size() && is_digit(m_sql[m_pos]))
            ++m_pos;
        if (m_pos < m_sql.size() && m_sql[m_pos] == '.') {
            ++m_pos;
            while (m_pos < m_sql.size() && is_digit(m_sql[m_pos]))
                ++m_pos;
        }
        // The exponent is taken only when a digit follows the optional sign, as in "1e-3". For
        // "1e" the position stays on the letter and the check below refuses it.
        if (m_pos < m_sql.size() && (m_sql[m_pos] == 'e' || m_sql[m_pos] == 'E')) {
            std::size_t p = m_pos + 1;
            if (p < m_sql.size() && (m_sql[p] == '+' || m_sql[p] == '-'))
                ++p;
            if (p < m_sql.size() && is_digit(m_sql[p])) {
                m_pos = p;
                while (m_pos < m_sql.size() && is_digit(m_sql[m_pos]))
                    ++m_pos;
            }
        }
        // Refuses "12abc" instead of splitting it into a number and a name.
        if (m_pos < m_sql.size() && is_word_char(m_sql[m_pos]))
            syntax_error(m_sql, start, "Malformed number");
        return { TokenKind::Number, std::string(m_sql.substr(start, m_pos - start)), start };
    }

    Token quoted_text(std::size_t start, char quote)
    {
        std::string text;
        ++m_pos;
        while (true) {
            if (m_pos >= m_sql.size())
                syntax_error(m_sql, start, "Unclosed text constant");
            const char c = m_sql[m_pos++];
            if (c != quote) {
                text += c;
                continue;
            }
            // A quote followed by the same quote stands for one character of text, so 'it''s'
            // gives it's. Any other quote ends the constant.
            if (m_pos < m_sql.size() && m_sql[m_pos] == quote) {
                text += quote;
                ++m_pos;
                continue;
            }
            return { TokenKind::String, std::move(text), start };
        }
    }

    Token bracketed(std::size_t start)
    {
        // The first closing bracket ends the name; there is no escape for one inside it.
        const std::size_t close = m_sql.find(']', m_pos + 1);
        if (close == std::string_view::npos)
            syntax_error(m_sql, start, "Unclosed bracket");
        std::string name(m_sql.substr(m_pos + 1, close - m_pos - 1));
        m_pos = close + 1;
        if (name.empty())
            syntax_error(m_sql, start, "Empty name in brackets");
        return { TokenKind::Bracketed, std::move(name), start };
    }

    Token date(std::size_t start)
    {
        const std::size_t close = m_sql.find('#', m_pos + 1);
        if (close == std::string_view::npos)
            syntax_error(m_sql, start, "Unclosed date literal");
        const std::string_view inside = m_sql.substr(m_pos + 1, close - m_pos - 1);
        double serial = 0;
        if (!parse_jet_date_literal(inside, serial))
            syntax_error(m_sql, start, "Invalid date literal");
        m_pos = close + 1;
        // The serial goes into the SQL as a number; the C library would
        // write it in the user's region, with a comma before the time.
        char buffer[40];
        // Seventeen significant digits are enough to read the same double back. to_chars writes no
        // terminating zero, so the text ends at `written.ptr`.
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, serial, std::chars_format::general, 17);
        return { TokenKind::Date, std::string(buffer, written.ptr), start };
    }

    Token symbol(std::size_t start)
    {
        const char c = m_sql[m_pos];
        const char n = m_pos + 1 < m_sql.size() ? m_sql[m_pos + 1] : '\0';
        // The two-character operators are tried first, or "<=" would come out as "<" and "=".
        if ((c == '<' && (n == '>' || n == '=')) || (c == '>' && n == '=')) {
            m_pos += 2;
            return { TokenKind::Symbol, std::string { c, n }, start };
        }
        static constexpr std::string_view kSingles = "(),.;*=<>+-/\\&^";
        if (kSingles.find(c) == std::string_view::npos)
            syntax_error(m_sql, start, std::string("Invalid character '") + c + "'");
        ++m_pos;
        return { TokenKind::Symbol, std::string(1, c), start };
    }

    // A view, so the text must outlive the lexer; the tokens own copies.
    std::string_view m_sql;
    std::size_t m_pos { 0 };
};

// Whole numbers separated by one character, as in "12/31/2024" or "10:30".
std::vector<int> number_fields(std::string_view text, char separator)
{
    std::vector<int> fields;
    std::size_t pos = 0;
    while (true) {
        const std::size_t start = pos;
        while (pos < text.size() && is_digit(text[pos]))
            ++pos;
        // An empty list means failure: an empty field, a trailing separator or another character.
        // At most four digits per field also keeps std::stoi in range.
        if (pos == start || pos - start > 4)
            return {};
        fields.push_back(std::stoi(std::string(text.substr(start, pos - start))));
        if (pos == text.size())
            return fields;
        if (text[pos] != separator)
            return {};
        ++pos;
    }
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool parse_date_part(std::string_view text, double& serial)
{
    char separator = '/';
    if (text.find('-') != std::string_view::npos)
        separator = '-';
    const std::vector<int> f = number_fields(text, separator);
    if (f.size() != 3)
        return false;
    int year, month, day;
    // A separator at index 4 means a four-digit first field, as in "2024-12-31".
    if (text.find(separator) == 4) { // year first
        year = f[0];
        month = f[1];
        day = f[2];
    } else {
        month = f[0];
        day = f[1];
        year = f[2];
        // 29 becomes 2029 and 30 becomes 1930. A year written first is not widened, so "0029"
        // fails the range check below.
        if (year < 100)
            year += year < 30 ? 2000 : 1900;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 100 || year > 9999)
        return false;
    // DateSerial carries a missing day into the next month: 2/30/2024 becomes March 1, and the
    // month no longer agrees.
    serial = vb::DateSerial(year, month, day);
    return vb::Month(serial) == month; // refuses 2/30
}

bool parse_time_part(std::string_view text, double& fraction)
{
    int add_hours = 0;
    bool twelve_hour = false;
    auto upper_suffix = [&](std::string_view suffix) {
        if (text.size() < suffix.size())
            return false;
        const std::string_view tail = text.substr(text.size() - suffix.size());
        for (std::size_t i = 0; i < suffix.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(tail[i])) != suffix[i])
                return false;
        return true;
    };
    if (upper_suffix("PM") || upper_suffix("AM")) {
        twelve_hour = true;
        // PM must be tested before the suffix is cut, because the lambda reads the current `text`.
        add_hours = upper_suffix("PM") ? 12 : 0;
        text = trimmed(text.substr(0, text.size() - 2));
    }
    const std::vector<int> f = number_fields(text, ':');
    if (f.size() < 2 || f.size() > 3)
        return false;
    int hour = f[0];
    const int minute = f[1];
    const int second = f.size() == 3 ? f[2] : 0;
    if (twelve_hour) {
        if (hour < 1 || hour > 12)
            return false;
        // 12 AM gives 12 % 12 + 0 = 0, 12 PM gives 12 and 10 PM gives 22.
        hour = hour % 12 + add_hours;
    }
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    fraction = vb::TimeSerial(hour, minute, second);
    return true;
}

}

// `serial` may already hold the date part when this returns false, so use it only after true.
bool parse_jet_date_literal(std::string_view text, double& serial)
{
    text = trimmed(text);
    if (text.empty())
        return false;
    const std::size_t blank = text.find(' ');
    const std::string_view first = text.substr(0, blank);
    // A colon in the first word means a time alone. The whole text is passed on, since the suffix
    // of "10:30 PM" follows the blank.
    if (first.find(':') != std::string_view::npos)
        return parse_time_part(text, serial);
    if (!parse_date_part(first, serial))
        return false;
    if (blank == std::string_view::npos)
        return true;
    double fraction = 0;
    if (!parse_time_part(trimmed(text.substr(blank)), fraction))
        return false;
    serial += fraction;
    return true;
}

std::vector<Token> tokenize_jet(std::string_view sql)
{
    return Lexer(sql).run();
}

}
