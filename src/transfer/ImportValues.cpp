/*
 * Turns the fields of an imported line into their stored form and answers a refusal reason as
 * text, empty when the line may go on. Item lines are handled by column position: a column with a
 * value field goes through its reader, the others are only measured against the table's width.
 * Template lines are handled by their field's title instead. Dates are learned from the raw line
 * beforehand, and what was learned is passed in when the item's values are read.
 */
#include "transfer/ImportValues.h"

#include <algorithm>
#include <array>

#include "platform/vb/Strings.h"
#include "schema/Tables.h"
#include "services/ValueReaders.h"
#include "transfer/ExportLines.h"

namespace transfer {

namespace {

// The field of each column of an item line, when it holds a number or a
// date; looked up once, as a large file has many lines.
const std::array<const services::ValueField*, kEquipmentFields>& item_value_fields()
{
    static const auto fields = [] {
        std::array<const services::ValueField*, kEquipmentFields> found {};
        for (std::size_t i = 0; i < found.size(); ++i)
            found[i] = services::ItemValueField(kEquipmentExportColumns[i]);
        return found;
    }();
    return fields;
}

// Each column of an item line as a refusal names it, with the characters it
// holds (0 for a memo) from the table's definition.
struct TextColumn {
    std::string name;
    std::size_t width = 0;
};

const std::array<TextColumn, kEquipmentFields>& item_text_columns()
{
    static const auto columns = [] {
        std::array<TextColumn, kEquipmentFields> found {};
        for (std::size_t i = 0; i < found.size(); ++i) {
            // Counts from one, so the column at index 0 is named "field 1 (...)" in a refusal.
            found[i].name = "field " + std::to_string(i + 1) + " (" + std::string(kEquipmentExportColumns[i]) + ")";
            // A column without a match here keeps width 0, the same as a memo.
            for (const schema::ColumnShape& column : schema::tables::kEquip.columns)
                if (vb::equals_ignore_case(column.name, kEquipmentExportColumns[i]))
                    found[i].width = static_cast<std::size_t>(column.size);
        }
        return found;
    }();
    return columns;
}

std::size_t template_value_width()
{
    for (const schema::ColumnShape& column : schema::tables::kTemplateValue.columns)
        if (column.name == "FieldValue")
            return static_cast<std::size_t>(column.size);
    return 0;
}


}

// Every line of a large file passes here: its fields are looked at where
// they lie, none copied.
bool LearnItemLineDates(std::string_view line_bytes, services::ImportedDates& dates)
{
    // With the exact count of separators, `start` below cannot run past the line's end while a
    // field is still to be read.
    if (std::count(line_bytes.begin(), line_bytes.end(), kMiddleDotByte) != kEquipmentFields - 1)
        return false;
    // One past the last date column, so the scan stops there: were the last date at index 4, this
    // would be 5.
    static const std::size_t past_dates = [] {
        std::size_t past = 0;
        for (std::size_t i = 0; i < kEquipmentFields; ++i)
            if (item_value_fields()[i] && item_value_fields()[i]->kind == services::ValueKind::Date)
                past = i + 1;
        return past;
    }();
    bool two_days = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < past_dates; ++i) {
        // The last field has no separator after it; `find` then gives npos, which is cut to the
        // line's length.
        const std::size_t end = std::min(line_bytes.find(kMiddleDotByte, start), line_bytes.size());
        const services::ValueField* field = item_value_fields()[i];
        // `Learn` stands left of the `||` so that later dates are still learned once one has read
        // as two days.
        if (field && field->kind == services::ValueKind::Date)
            two_days = dates.Learn(line_bytes.substr(start, end - start)) || two_days;
        start = end + 1;
    }
    return two_days;
}

std::string ItemValuesInStoredForm(std::vector<std::string>& fields, const services::ImportedDates& dates)
{
    for (std::size_t i = 0; i < fields.size() && i < kEquipmentFields; ++i) {
        if (const services::ValueField* field = item_value_fields()[i]) {
            // A refusal leaves the earlier fields already rewritten, so the caller must drop
            // `fields` then.
            const services::ValueIn value = services::ImportedValue(*field, fields[i], dates);
            if (value.refused())
                return value.refusal;
            fields[i] = value.stored;
        } else {
            const TextColumn& column = item_text_columns()[i];
            const services::ValueIn text = services::ImportedText(column.name, fields[i], column.width);
            if (text.refused())
                return text.refusal;
        }
    }
    return {};
}

bool TemplateValueReadsAlike(const std::string& value)
{
    const services::ValueField& number = *services::TemplateValueField(services::kUsefulLifeTitle);
    const services::ValueIn read = services::ImportedValue(number, value, {});
    // A refused value answers false too, since a text field might still take it; the caller then
    // looks up the title.
    return !read.refused() && read.stored == value;
}

std::string TemplateValueInStoredForm(std::string& value, std::string_view title)
{
    // Null means the title holds text, which is checked below but left unchanged.
    if (const services::ValueField* field = services::TemplateValueField(title)) {
        const services::ValueIn read = services::ImportedValue(*field, value, {});
        if (read.refused())
            return read.refusal;
        value = read.stored;
        return {};
    }
    const std::string name = vb::UCase(vb::Trim(title));
    return services::ImportedText(name.empty() ? "value" : name, value, template_value_width()).refusal;
}

}
