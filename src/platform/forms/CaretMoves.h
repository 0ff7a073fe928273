#pragma once

#include <string_view>

// Where the caret of a text box goes on an editing key, as a character
// position in UTF-8 text. Words are separated by white space; lines by
// CR LF (a lone CR or LF also ends a line). Private to the forms folder.
namespace forms::caret_moves {

// Ctrl+Left: the start of the word at or before the caret.
int word_left(std::string_view text, int caret);
// Ctrl+Right: the start of the next word (the end when there is none).
int word_right(std::string_view text, int caret);
// Home and End of the caret's line.
int line_start(std::string_view text, int caret);
int line_end(std::string_view text, int caret);
// Up and Down: the same column on the line above or below, or the nearest
// end of that line when it is shorter; the caret stays on the first and
// last line.
int line_up(std::string_view text, int caret);
int line_down(std::string_view text, int caret);

}
