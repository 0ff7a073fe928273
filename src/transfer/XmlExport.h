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

// A value with "&", "<" and ">" escaped, and each control character an XML
// file cannot hold (or that carries no text) written as a blank, as line
// breaks are, so a stored value never makes the document unreadable.
std::string XmlEscaped(std::string_view text);

// A multi-line value on one line: each CR LF pair and each "±" becomes a blank.
std::string XmlOneLine(std::string_view text);

}
