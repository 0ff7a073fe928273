#pragma once

// The XML kind of an export file: a declaration, a heading line, one record
// block per exported row and a closing line, every line ending in CR LF.

#include <string>
#include <string_view>
#include <vector>

#include "transfer/ExportLines.h"

namespace transfer {

enum class XmlDocument { Equipment, Templates };

// The declaration. It names the code page the file is written in, so that a
// reader decodes the bytes above 127 as they were meant.
std::string XmlDeclaration();

// "<conversion>Mivo CMMS: Keldor: Equipment Export: " + category + " (" + stamp + ")"
std::string XmlHeading(XmlDocument document, std::string_view category, std::string_view stamp);

inline constexpr std::string_view kXmlClosing = "</conversion>";

// The lines of one record block: "<record>", one line per field, "</record>".
std::vector<std::string> XmlRecordBlock(XmlDocument document, const ColumnReader& row);

// A value with "&", "<" and ">" escaped.
std::string XmlEscaped(std::string_view text);

// A multi-line value on one line: each CR LF pair and each "±" becomes a blank.
std::string XmlOneLine(std::string_view text);

// The first character XML 1.0 cannot carry (a control character other than
// tab, CR and LF); npos when there is none.
std::size_t FindNonXmlCharacter(std::string_view text);

}
