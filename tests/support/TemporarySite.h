#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

// A fresh folder of the test's own under the system's temporary folder, in
// which the test lays out a site (program, data and host folders); removed
// with its contents when the test ends. Named after the test program's
// process, so test programs run side by side never share one.
class TemporarySite {
public:
    explicit TemporarySite(const std::string& prefix)
        : m_root(std::filesystem::temp_directory_path()
              / (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(++s_counter)))
    {
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
    }
    ~TemporarySite()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    TemporarySite(const TemporarySite&) = delete;
    TemporarySite& operator=(const TemporarySite&) = delete;

    const std::filesystem::path& root() const { return m_root; }

    // A folder of the site, made when missing.
    std::string folder(const std::string& name) const
    {
        std::filesystem::create_directories(m_root / name);
        return (m_root / name).string();
    }

private:
    std::filesystem::path m_root;
    static inline int s_counter = 0;
};

}
