/*
 * Builds the text of an XML export: the declaration, the heading that opens the root element, and
 * a block of lines per row. XmlRecordBlock picks a field table by the kind of document, and
 * block_of walks that table in order, asking the row's reader for each column and wrapping the
 * value in its tag. Values are flattened or trimmed where the table says so, then escaped. No line
 * ends are added here, and the root element stays open until kXmlClosing is written.
 */
#include "transfer/XmlExport.h"

#include <array>

#include "platform/vb/Strings.h"

namespace transfer {

namespace {

// How a stored value is prepared before it is escaped: Plain leaves it as it is, OneLine passes it
// through XmlOneLine, Trimmed drops the blanks around it.
enum class ValueKind { Plain, OneLine, Trimmed };

struct XmlField {
    std::string_view tag;
    std::string_view column;
    ValueKind kind = ValueKind::Plain;
};

// The order of the entries is the order of the tags in a record. A list shorter than
// kEquipmentFields would still compile, and the entries left over would be written with empty tag
// names, so the count and the list change together.
constexpr std::array<XmlField, kEquipmentFields> kEquipmentFieldsXml { {
    { "equipmentID", "e_ID" }, { "description", "e_Desc" }, { "modelnumber", "e_Model" },
    { "serialnumber", "e_Serial" }, { "category", "e_Cat" }, { "operatingstatus", "e_Status" },
    { "parentitem", "ParentItem" }, { "building", "e_Bldg" }, { "floor", "e_Floor" }, { "line", "e_Line" },
    { "location", "e_Location" }, { "address", "e_BldAddress" }, { "city", "e_BldCity" },
    { "state", "e_BldState" }, { "zipcode", "e_BldZip" }, { "country", "e_BldCountry" },
    { "electrical", "e_Electrical" }, { "vacuum", "e_Vacuum" }, { "air", "e_Air" }, { "water", "e_Water" },
    { "width", "e_Width" }, { "widthunit", "e_WidthUnit" }, { "height", "e_Height" },
    { "heightunit", "e_HeightUnit" }, { "depth", "e_Depth" }, { "depthunit", "e_DepthUnit" },
    { "weight", "e_Weight" }, { "weightunit", "e_WeightUnit" },
    { "movinginst", "e_FacNotes", ValueKind::OneLine }, { "assetno", "e_Asset" },
    { "costcenter", "e_CostCenter" }, { "datepurchased", "e_Purchased" },
    { "dateinstalled", "e_DateInstalled" }, { "warrantyexpires", "e_Warranty" },
    { "dateretired", "e_DateRetired" }, { "purchaseprice", "e_Purchase" }, { "purchasecurrency", "e_Curr" },
    { "depreciation", "e_DepPercent" }, { "depreciationduration", "e_DepPer" },
    { "manufacturer", "eManufacturer" }, { "notes", "Notes", ValueKind::OneLine }, { "image", "Image" },
    { "template", "eTemplate" }, { "lastupdatedon", "Last_Updated", ValueKind::Trimmed },
    { "lastupdatedby", "Updated_By" },
} };

constexpr std::array<XmlField, kTemplateFields> kTemplateFieldsXml { {
    { "template", "uTemplate" }, { "equipmentID", "eID" }, { "fieldnumber", "FieldNum" },
    { "fieldvalue", "FieldValue" },
} };

constexpr std::string_view kPlusMinus = "\u00B1";

std::string value_of(const XmlField& field, const ColumnReader& row)
{
    const std::string stored = row(field.column);
    switch (field.kind) {
    case ValueKind::OneLine:
        return XmlEscaped(XmlOneLine(stored));
    case ValueKind::Trimmed:
        return XmlEscaped(vb::Trim(stored));
    case ValueKind::Plain:
        break;
    }
    return XmlEscaped(stored);
}

template<std::size_t N>
std::vector<std::string> block_of(const std::array<XmlField, N>& fields, const ColumnReader& row)
{
    std::vector<std::string> lines;
    // Two more than the fields, for the record's opening and closing tags.
    lines.reserve(N + 2);
    lines.emplace_back("<record>");
    for (const XmlField& field : fields) {
        const std::string tag(field.tag);
        lines.push_back("<" + tag + ">" + value_of(field, row) + "</" + tag + ">");
    }
    lines.emplace_back("</record>");
    return lines;
}

// The bytes of the control character at `at` that XML 1.0 cannot carry (a
// C0 control other than tab, CR and LF), or that carry no text (the C1
// controls U+0080..U+009F, which is what the code page's five undefined
// bytes decode to); 0 when there is none.
std::size_t control_character_length(std::string_view text, std::size_t at)
{
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x20 && c != '\t' && c != '\r' && c != '\n')
        return 1;
    // In UTF-8 a C1 control is C2 followed by 80 to 9F, and both bytes have to go together. C2 B1,
    // the plus-minus sign, lies outside that range and is kept.
    if (c == 0xC2 && at + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + 1]);
        if (next >= 0x80 && next <= 0x9F)
            return 2;
    }
    return 0;
}

std::string replaced(std::string_view text, std::string_view what, std::string_view with)
{
    std::string out;
    std::size_t from = 0;
    // The search resumes behind the match, so inserted text is not searched again. `what` must not
    // be empty: an empty one would match at the same place without end.
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, from)) {
        out.append(text.substr(from, at - from));
        out.append(with);
        from = at + what.size();
    }
    out.append(text.substr(from));
    return out;
}

}

std::string XmlDeclaration() { return "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>"; }

// The category is escaped here but the stamp goes in as given, so it must hold no markup
// characters.
std::string XmlHeading(XmlDocument document, std::string_view category, std::string_view stamp)
{
    const std::string_view what = document == XmlDocument::Equipment ? "Equipment" : "Template";
    return "<conversion>Mivo CMMS: Keldor: " + std::string(what) + " Export: " + XmlEscaped(category) + " ("
        + std::string(stamp) + ")";
}

std::vector<std::string> XmlRecordBlock(XmlDocument document, const ColumnReader& row)
{
    if (document == XmlDocument::Equipment)
        return block_of(kEquipmentFieldsXml, row);
    return block_of(kTemplateFieldsXml, row);
}

std::string XmlEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default:
            if (const std::size_t length = control_character_length(text, i)) {
                out += ' ';
                // The loop's own step covers one byte, so a two-byte control skips one more here:
                // C2 85 becomes a single blank, with no stray 85 behind it.
                i += length - 1;
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::string XmlOneLine(std::string_view text)
{
    // CR LF is replaced as a pair, so a line break gives one blank and not two; a CR or LF
    // standing alone stays.
    return replaced(replaced(text, "\r\n", " "), kPlusMinus, " ");
}

}
