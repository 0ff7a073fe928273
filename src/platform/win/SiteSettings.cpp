/*
 * Holds a site's settings as the ordered lines of its file, so that comments, blank lines and
 * lines without a key keep their places through a load, a change and a save. load fills the list
 * from text and new_site from random draws; value, contains and set all look a key up through
 * find. A change stays in memory until save writes the whole list out.
 */
#include "platform/win/SiteSettings.h"

#include <fstream>
#include <random>

#include "platform/vb/Error.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/ReplacingFile.h"

namespace win {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // A character other than a blank or tab was found above, so this search cannot fail.
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string random_text(std::string_view alphabet, std::size_t length)
{
    std::random_device source;
    // Both bounds are inclusive, hence the minus one; an empty alphabet would wrap it round to a
    // huge index.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string out;
    for (std::size_t i = 0; i < length; ++i)
        out += alphabet[pick(source)];
    return out;
}

constexpr std::string_view kDigits = "0123456789";
// I, O, 0 and 1, easily taken for one another, are absent here; the password characters below also
// lack the small l.
constexpr std::string_view kCodeCharacters = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr std::string_view kPasswordCharacters = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";

[[noreturn]] void invalid_setting()
{
    vb::raise(vb::errc::kInvalidProcedureCall, "Invalid procedure call or argument");
}

}

SiteSettings SiteSettings::load(std::string_view path)
{
    // The file is UTF-8 text, read as it is (not through the cp1252 reader).
    std::ifstream in(vb::resolve_path(path), std::ios::binary);
    if (!in)
        vb::raise(vb::errc::kFileNotFound, "File not found");
    SiteSettings settings;
    for (std::string line; std::getline(in, line);) {
        // getline leaves the "\r" of a Windows line end, which would otherwise become part of the
        // value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string_view text = trimmed(line);
        const auto equals = line.find('=');
        const std::string_view key = trimmed(std::string_view(line).substr(0, equals));
        // Such a line is kept whole under an empty key, so save can give it back. " Port = 80" is
        // a setting with key "Port" and value " 80", while "=80" has no key and lands here.
        if (text.empty() || text.front() == '#' || equals == std::string::npos || key.empty()) {
            settings.m_lines.push_back({ {}, line });
            continue;
        }
        // The value is everything after the first "=", blanks included.
        settings.m_lines.push_back({ std::string(key), line.substr(equals + 1) });
    }
    return settings;
}

SiteSettings SiteSettings::new_site()
{
    SiteSettings settings;
    settings.set(kDatabasePassword, random_text(kPasswordCharacters, 20));
    settings.set(kOverrideCode, "$" + random_text(kDigits, 6));
    settings.set(kCheckOutCode, random_text(kCodeCharacters, 6));
    settings.set(kHostAccessValue, random_text(kCodeCharacters, 5));
    settings.set(kCertAnswer, random_text(kCodeCharacters, 7));
    settings.set(kCertificateText, "Certificate No. " + random_text(kDigits, 7));
    return settings;
}

std::size_t SiteSettings::find(std::string_view key) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        // Kept lines have an empty key and must not match a search for one. Of duplicate keys the
        // first wins.
        if (!m_lines[i].key.empty() && m_lines[i].key == key)
            return i;
    }
    return m_lines.size();
}

std::string SiteSettings::value(std::string_view key, std::string_view fallback) const
{
    const std::size_t index = find(key);
    return index < m_lines.size() ? m_lines[index].text : std::string(fallback);
}

bool SiteSettings::contains(std::string_view key) const { return find(key) < m_lines.size(); }

void SiteSettings::set(std::string_view key, std::string_view value)
{
    // Outer blanks are refused too, because load trims keys and the setting would come back under
    // another name.
    if (key.empty() || key != trimmed(key) || key.find_first_of("=#\r\n") != std::string_view::npos
        || value.find_first_of("\r\n") != std::string_view::npos)
        invalid_setting();
    // An existing key is changed where it stands, so the file's order holds; a new one goes to the
    // end.
    const std::size_t index = find(key);
    if (index < m_lines.size())
        m_lines[index].text = std::string(value);
    else
        m_lines.push_back({ std::string(key), std::string(value) });
}

void SiteSettings::save(std::string_view path) const
{
    vb::ReplacingFile file(vb::resolve_path(path), 0600);
    for (const auto& line : m_lines) {
        if (line.key.empty())
            file.write(line.text);
        else
            file.write(line.key + "=" + line.text);
        file.write("\n");
    }
    // The target is replaced only here, after every line has been written.
    file.commit();
}

}
