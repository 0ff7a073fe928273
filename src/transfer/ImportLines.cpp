#include "transfer/ImportLines.h"

#include "platform/vb/Strings.h"
#include "transfer/ExportLines.h"
#include "transfer/LineEncoding.h"

namespace transfer {

namespace {

constexpr int kMovingInstructions = 28;
constexpr int kNotes = 38;
constexpr int kImagePath = 39;

// A Windows-1252 reading of UTF-8 text shows the middle dot (C2 B7) as "Â·".
constexpr std::string_view kMiddleDotReadFromUtf8 = "\u00C2\u00B7";

// Line feeds reach a field only from a file written elsewhere (the export
// writes none, and a CR ends the line): stored, one would split the mail
// header or the listing line that shows the field. Other control characters
// carry no text, and an XML file cannot hold them.
std::string control_character_refusal(std::string_view line)
{
    for (const char c : line) {
        if (c == '\0')
            return "it holds a NUL character.";
        if (c == '\n' || c == '\r')
            return "it holds a line break inside a field.";
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return "it holds a control character.";
    }
    return {};
}

std::string hex_byte(int byte)
{
    constexpr const char* kDigits = "0123456789ABCDEF";
    return { kDigits[(byte >> 4) & 0xF], kDigits[byte & 0xF] };
}

}

std::vector<std::string> ImportFields(std::string_view line, ImportMode mode)
{
    const bool items = mode == ImportMode::Items;
    std::vector<std::string> fields = CutExportLine(line, items ? kEquipmentFields : kTemplateFields);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const bool as_typed = items && (number == kMovingInstructions || number == kNotes || number == kImagePath);
        // Blanks are their own upper case: trimmed first, each field is
        // copied once.
        const std::string_view trimmed = vb::TrimmedView(fields[i]);
        if (as_typed)
            fields[i].assign(trimmed);
        else
            fields[i] = vb::UCase(trimmed);
    }
    return fields;
}

std::string ImportIdentifier(std::string_view line, ImportMode mode)
{
    std::size_t start = 0;
    if (mode == ImportMode::Templates) {
        start = line.find(kMiddleDot);
        if (start == std::string_view::npos)
            return {};
        start += kMiddleDot.size();
    }
    const std::size_t end = line.find(kMiddleDot, start);
    const std::string_view field = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    return vb::Trim(vb::UCase(field));
}

std::string RefusalOf(std::string_view line, ImportMode mode)
{
    if (line.find(kMiddleDotReadFromUtf8) != std::string_view::npos)
        return "the file is UTF-8 text; only Windows-1252 export files can be imported.";
    // Stored as read, such text would show as other characters everywhere.
    if (HoldsUtf8Text(line))
        return "it holds UTF-8 text; only Windows-1252 text can be imported.";
    if (const int byte = UndefinedByteOf(line); byte >= 0)
        return "it holds the byte " + hex_byte(byte) + ", which Windows-1252 does not define.";
    if (const std::string control = control_character_refusal(line); !control.empty())
        return control;
    const int separators = CountSeparators(line);
    if (mode == ImportMode::Items && separators != kEquipmentFields - 1)
        return "it holds " + std::to_string(separators) + " field separators instead of "
            + std::to_string(kEquipmentFields - 1) + ".";
    if (mode == ImportMode::Templates && separators < kTemplateFields - 1)
        return "it holds " + std::to_string(separators) + " field separators instead of at least "
            + std::to_string(kTemplateFields - 1) + ".";
    const std::string identifier = ImportIdentifier(line, mode);
    if (identifier.empty())
        return "its equipment ID is empty.";
    if (identifier.find(':') != std::string::npos)
        return "its equipment ID holds a colon.";
    return {};
}

std::string RefusalEntry(long line_number, const std::string& reason)
{
    return "Line " + std::to_string(line_number) + " cannot be imported because " + reason;
}

}
