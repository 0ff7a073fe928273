#include "platform/xlsx/WorkbookCheck.h"

#include "platform/xlsx/ZipDirectory.h"

namespace xlsx {

namespace {

// An XML entry is whole when it ends by closing the element it opens first
// (or that element closes itself and nothing follows).
bool xml_is_whole(std::string_view xml)
{
    std::size_t at = 0;
    while ((at = xml.find('<', at)) != std::string_view::npos && at + 1 < xml.size()
        && (xml[at + 1] == '?' || xml[at + 1] == '!'))
        ++at;
    if (at == std::string_view::npos || at + 1 >= xml.size())
        return false;
    const std::size_t name_end = xml.find_first_of(" \t\r\n/>", at + 1);
    if (name_end == std::string_view::npos)
        return false;
    const std::string_view root = xml.substr(at + 1, name_end - at - 1);
    const std::size_t last = xml.find_last_not_of(" \t\r\n");
    const std::string_view trimmed = xml.substr(0, last == std::string_view::npos ? 0 : last + 1);
    const std::size_t start_tag_end = xml.find('>', name_end);
    if (start_tag_end != std::string_view::npos && xml[start_tag_end - 1] == '/' && start_tag_end + 1 == trimmed.size())
        return true;
    const std::string closing = "</" + std::string(root) + ">";
    return trimmed.size() >= closing.size() && trimmed.substr(trimmed.size() - closing.size()) == closing;
}

bool is_xml_part(std::string_view name) { return name.ends_with(".xml") || name.ends_with(".rels"); }

}

bool WorkbookIsWhole(const std::string& path)
{
    const auto bytes = zip::file_bytes(path);
    const auto directory = bytes ? zip::read_directory(*bytes) : std::nullopt;
    if (!directory || directory->members.empty())
        return false;
    for (const zip::Member& member : directory->members) {
        const auto content = zip::unpacked(*bytes, member);
        if (!content || (is_xml_part(member.name) && !xml_is_whole(*content)))
            return false;
    }
    return true;
}

}
