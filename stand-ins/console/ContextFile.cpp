/*
 * Reads and writes the host context as name=value lines and turns it into the three positional
 * collections the add-in takes. Three tables give the field names, their order and their kind; the
 * same tables drive saving, conversion and the search for unknown names, so a field is added in
 * one place. Values stay text in the map until collection has item_of convert them.
 */
#include "stand-ins/console/ContextFile.h"

#include <algorithm>
#include <fstream>

#include "platform/vb/Collection.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "platform/vb/ReplacingFile.h"
#include "platform/vb/Strings.h"

namespace console {

namespace {

enum class Kind { Text, Date, Byte };

struct FieldName {
    const char* name;
    Kind kind;
};

// The order is the position in the collection: gReminderPath is the second item R_PATH hands over.
// An entry put in the middle or removed shifts those after it.
const FieldName kPaths[] = { { "gPathItem1", Kind::Text }, { "gReminderPath", Kind::Text },
    { "gMailPath", Kind::Text }, { "gLogPath", Kind::Text }, { "gUserDbPath", Kind::Text },
    { "gSystemDbPath", Kind::Text }, { "gCompanyInfoPath", Kind::Text }, { "gSitePath", Kind::Text } };

const FieldName kUser[] = { { "gUserAccount", Kind::Text }, { "gUserName", Kind::Text },
    { "gUserTitle", Kind::Text }, { "gUserClass", Kind::Text }, { "gUserItem5", Kind::Text },
    { "gUserItem6", Kind::Text }, { "gUserItem7", Kind::Text }, { "gUserItem8", Kind::Text },
    { "gUserItem9", Kind::Text }, { "gUserItem10", Kind::Text }, { "gUserItem11", Kind::Text },
    { "gUserWorkPhone", Kind::Text }, { "gUserCellPhone", Kind::Text }, { "gAccessLevel", Kind::Text },
    { "gUserItem15", Kind::Date }, { "gUserEMail", Kind::Text }, { "gAllowMultiInstance", Kind::Text } };

const FieldName kFlags[] = { { "gFlagItem1", Kind::Text }, { "gFlagItem2", Kind::Text },
    { "gFlagItem3", Kind::Text }, { "gFlagItem4", Kind::Text }, { "gRemindersDisabled", Kind::Byte },
    { "gReadOnlyMayRemind", Kind::Byte }, { "gCalendarMode", Kind::Byte }, { "gReminderDays", Kind::Text },
    { "gFlagItem9", Kind::Text }, { "gDateFormat", Kind::Text }, { "gSiteName", Kind::Text } };

template<std::size_t N>
bool among(const FieldName (&fields)[N], const std::string& name)
{
    return std::any_of(std::begin(fields), std::end(fields), [&](const FieldName& f) { return name == f.name; });
}

bool all_digits(const std::string& text, std::size_t from, std::size_t count)
{
    // Checked first, since the iterators below would otherwise run past the end of a short text.
    if (text.size() < from + count)
        return false;
    return std::all_of(text.begin() + from, text.begin() + from + count, [](char c) { return c >= '0' && c <= '9'; });
}

vb::Variant item_of(Kind kind, const std::string& text)
{
    // Only the shape is tested here: 2018-11-08 becomes a date, while 2018-11-8 has 9 characters
    // and stays text.
    if (kind == Kind::Date && text.size() == 10 && all_digits(text, 0, 4) && text[4] == '-'
        && all_digits(text, 5, 2) && text[7] == '-' && all_digits(text, 8, 2))
        return vb::Variant::date(
            vb::DateSerial(std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))));
    // At most three digits reach stoi, which then cannot overflow: 7 and 255 become bytes, 256 and
    // -1 stay text.
    if (kind == Kind::Byte && !text.empty() && text.size() <= 3 && all_digits(text, 0, text.size())
        && std::stoi(text) <= 255)
        return vb::Variant::byte(static_cast<std::uint8_t>(std::stoi(text)));
    return text;
}

template<std::size_t N>
std::shared_ptr<vb::Collection> collection(const FieldName (&fields)[N], const ContextFile& file)
{
    auto items = std::make_shared<vb::Collection>();
    // A field without a value still adds an item, an empty text, so later fields keep their
    // positions.
    for (const auto& field : fields)
        items->Add(item_of(field.kind, file.value(field.name)));
    return items;
}

}

ContextFile ContextFile::load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        vb::raise(vb::errc::kFileNotFound, "File not found: " + path, "keldor");
    ContextFile file;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto equals = line.find('=');
        if (vb::Trim(line).empty() || vb::Trim(line)[0] == '#' || equals == std::string::npos)
            continue;
        // The line is split at its first equals sign, so a value may hold more of them. The name
        // is trimmed, the value is not, and of two lines with the same name the last one counts.
        file.m_values[vb::Trim(line.substr(0, equals))] = line.substr(equals + 1);
    }
    return file;
}

// Goes by the field tables and not by the map: a field never set is written with an empty value,
// and an unknown name is dropped.
void ContextFile::save(const std::string& path) const
{
    std::string text = "# The host context handed to the add-in, by field (R_PATH, R_USER, R_FLAG).\n";
    auto write = [&](const auto& fields) {
        for (const auto& field : fields)
            text += std::string(field.name) + "=" + value(field.name) + "\n";
    };
    write(kPaths);
    write(kUser);
    write(kFlags);
    // Mode 0600 lets only the file's owner read and write it.
    vb::ReplacingFile out(path, 0600);
    out.write(text);
    out.commit();
}

std::string ContextFile::value(const std::string& name) const
{
    const auto found = m_values.find(name);
    return found == m_values.end() ? std::string() : found->second;
}

std::vector<std::string> ContextFile::unknown_names() const
{
    std::vector<std::string> names;
    for (const auto& [name, value] : m_values) {
        if (!among(kPaths, name) && !among(kUser, name) && !among(kFlags, name))
            names.push_back(name);
    }
    return names;
}

std::shared_ptr<vb::Collection> ContextFile::R_PATH() const { return collection(kPaths, *this); }
std::shared_ptr<vb::Collection> ContextFile::R_USER() const { return collection(kUser, *this); }
std::shared_ptr<vb::Collection> ContextFile::R_FLAG() const { return collection(kFlags, *this); }

}
