#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vb {
class Collection;
}

namespace console {

// The host context a site hands to the add-in, kept as "name=value" lines
// named after the fields they fill (gLogPath=..., gAccessLevel=2, ...). The
// console turns them into the three positional collections: texts, the
// account's date (gUserItem15, written yyyy-mm-dd) as a date and the three
// flag bytes as bytes. A value that does not convert is handed over as text,
// as a host might send it, and the add-in skips it.
class ContextFile {
public:
    // Raises vb::Error 53 when the file cannot be read.
    static ContextFile load(const std::string& path);
    void save(const std::string& path) const;

    void set(const std::string& name, std::string value) { m_values[name] = std::move(value); }
    std::string value(const std::string& name) const;
    // Names in the file that are no field of the host context.
    std::vector<std::string> unknown_names() const;

    std::shared_ptr<vb::Collection> R_PATH() const;
    std::shared_ptr<vb::Collection> R_USER() const;
    std::shared_ptr<vb::Collection> R_FLAG() const;

private:
    std::map<std::string, std::string> m_values;
};

}
