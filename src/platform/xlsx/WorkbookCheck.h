#pragma once

#include "platform/xlsx/ZipDirectory.h"

#include <functional>
#include <string>
#include <string_view>

namespace xlsx {

// Whether an XML member, fed piece by piece, is whole: it ends by closing the
// element it opens first (or that element closes itself and nothing
// follows). Only its beginning and its end are kept.
class XmlWholeness {
public:
    void feed(std::string_view xml);
    bool whole() const;

private:
    static constexpr std::size_t kKept = 4096;
    std::string m_head;
    std::string m_tail;
    std::size_t m_size = 0;
};

// Whether a member of a workbook is XML, to be checked whole.
bool IsXmlPart(std::string_view name);

// Unpacks a member piece by piece into `sink`; true when it unpacks whole
// and, being an XML member, is whole.
bool UnpackWhole(std::string_view zip, const zip::Member& member, const std::function<void(std::string_view)>& sink);

// Whether every XML entry of a written workbook file is whole. The workbook
// library does not notice when its own temporary files cannot be written (a
// full temporary folder): it then packs entries cut short and reports
// success. An entry cut short no longer ends with the closing tag of its
// first element, and a damaged file is no zip at all. The file is read
// through, never held whole.
bool WorkbookIsWhole(const std::string& path);

}
