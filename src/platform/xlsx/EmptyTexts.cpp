#include "platform/xlsx/EmptyTexts.h"

#include "platform/xlsx/ZipDirectory.h"
#include "platform/xlsx/ZipRewrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace xlsx {

namespace {

constexpr std::string_view kSharedStrings = "xl/sharedStrings.xml";

// The shared strings with the stand-in's entry emptied. A text's own "<" is
// written escaped, so the entry's tags cannot be part of another text.
std::optional<std::string> with_stand_in_emptied(std::string strings, std::string_view stand_in)
{
    const std::string entry = "<si><t>" + std::string(stand_in) + "</t></si>";
    const std::size_t at = strings.find(entry);
    if (at == std::string::npos)
        return std::nullopt;
    strings.replace(at, entry.size(), "<si><t></t></si>");
    return strings;
}

bool write_whole_file(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return ::close(fd) == 0 && bytes.empty();
}

}

bool EmptyStandInText(const std::string& path, std::string_view stand_in)
{
    const auto zip = zip::file_bytes(path);
    const auto directory = zip ? zip::read_directory(*zip) : std::nullopt;
    const zip::Member* strings_member = directory ? zip::find_member(*directory, kSharedStrings) : nullptr;
    if (!strings_member)
        return false;
    auto strings = zip::unpacked(*zip, *strings_member);
    if (strings)
        strings = with_stand_in_emptied(std::move(*strings), stand_in);
    const auto rewritten = strings ? ZipWithMemberReplaced(*zip, kSharedStrings, *strings) : std::nullopt;
    return rewritten && write_whole_file(path, *rewritten);
}

}
