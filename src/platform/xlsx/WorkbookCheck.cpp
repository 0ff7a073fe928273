/*
 * Judges a zip's members by unpacking them and, for XML ones, by matching the root's name near the
 * start with the closing tag at the end. UnpackWhole hands each piece to the XML check and to the
 * caller's sink, and asks for the verdict only once unpacking succeeded. WorkbookIsWhole runs it
 * over a mapped file with a sink that discards everything, and stops at the first member that
 * fails.
 */
#include "platform/xlsx/WorkbookCheck.h"

#include <algorithm>

namespace xlsx {

void XmlWholeness::feed(std::string_view xml)
{
    m_size += xml.size();
    if (m_head.size() < kKept)
        m_head.append(xml.substr(0, kKept - m_head.size()));
    if (xml.size() >= kKept)
        m_tail.assign(xml.substr(xml.size() - kKept));
    else {
        // A short piece extends the earlier tail, which is then cut from the front: 4000 kept
        // bytes and 200 new ones make 4200, so the oldest 104 go.
        m_tail.append(xml);
        if (m_tail.size() > kKept)
            m_tail.erase(0, m_tail.size() - kKept);
    }
}

bool XmlWholeness::whole() const
{
    const std::string_view head(m_head);
    std::size_t at = 0;
    while ((at = head.find('<', at)) != std::string_view::npos && at + 1 < head.size()
        && (head[at + 1] == '?' || head[at + 1] == '!'))
        ++at;
    if (at == std::string_view::npos || at + 1 >= head.size())
        return false;
    const std::size_t name_end = head.find_first_of(" \t\r\n/>", at + 1);
    if (name_end == std::string_view::npos)
        return false;
    const std::string_view root = head.substr(at + 1, name_end - at - 1);
    const std::string_view tail(m_tail);
    const std::size_t last = tail.find_last_not_of(" \t\r\n");
    const std::string_view trimmed = tail.substr(0, last == std::string_view::npos ? 0 : last + 1);
    // A root that closes itself: the whole member is in the head.
    const std::size_t start_tag_end = head.find('>', name_end);
    // Equal sizes prove that the head is the entire member, so its last non-blank character can be
    // compared with the end of the root's start tag.
    if (m_size == m_head.size() && start_tag_end != std::string_view::npos && head[start_tag_end - 1] == '/'
        && start_tag_end + 1 == head.find_last_not_of(" \t\r\n") + 1)
        return true;
    const std::string closing = "</" + std::string(root) + ">";
    return trimmed.ends_with(closing);
}

bool IsXmlPart(std::string_view name) { return name.ends_with(".xml") || name.ends_with(".rels"); }

bool UnpackWhole(std::string_view zip, const zip::Member& member, const std::function<void(std::string_view)>& sink)
{
    XmlWholeness xml;
    return zip::unpack_in_pieces(zip, member,
               [&](std::string_view piece) {
                   xml.feed(piece);
                   sink(piece);
               })
        && (!IsXmlPart(member.name) || xml.whole());
}

bool WorkbookIsWhole(const std::string& path)
{
    const zip::MappedFile file(path);
    const auto& bytes = file.bytes();
    const auto directory = bytes ? zip::read_directory(*bytes) : std::nullopt;
    if (!directory || directory->members.empty())
        return false;
    return std::all_of(directory->members.begin(), directory->members.end(),
        [&](const zip::Member& member) { return UnpackWhole(*bytes, member, [](std::string_view) {}); });
}

}
