#pragma once

// Tokens of Jet SQL; private to platform/dao.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dao::detail {

enum class TokenKind {
    Word,      // a name or keyword as written
    Bracketed, // [a name], brackets removed
    String,    // 'text' or "text", quotes removed and doubled quotes undone
    Number,    // as written
    Date,      // #date#, text holds the date serial
    Param,     // ?
    Symbol,    // ( ) , . ; * = <> < > <= >= + - / \ & ^
    End,
};

struct Token {
    TokenKind kind { TokenKind::End };
    std::string text;
    std::size_t offset { 0 };
};

// Raises error 3075 naming what it cannot read (an unclosed quote or bracket,
// a character Jet SQL does not use, a date literal it cannot read).
std::vector<Token> tokenize_jet(std::string_view sql);

// Reads the inside of a #date# literal, always month first as Jet reads it:
// "12/31/2024", "2024-12-31", either with a time "10:30", "10:30:15 PM", or a
// time alone. Returns false when it is no date.
bool parse_jet_date_literal(std::string_view text, double& serial);

}
