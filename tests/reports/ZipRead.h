#pragma once

// Reads one member of a zip file, enough to look into the workbooks the
// tests write, with the workbook code's own zip reader.

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/xlsx/ZipDirectory.h"

namespace reports::testing {

inline std::string zip_member(const std::string& path, const std::string& name)
{
    const auto zip = xlsx::zip::file_bytes(path);
    const auto directory = zip ? xlsx::zip::read_directory(*zip) : std::nullopt;
    if (!directory)
        throw std::runtime_error("not a zip file");
    const xlsx::zip::Member* member = xlsx::zip::find_member(*directory, name);
    if (!member)
        throw std::runtime_error("no member " + name);
    auto content = xlsx::zip::unpacked(*zip, *member);
    if (!content)
        throw std::runtime_error("member " + name + " does not unpack");
    return std::move(*content);
}

}
