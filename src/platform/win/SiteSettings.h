#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win {

// The settings file of a site: the values that every program of the site
// must share and that are never written into the code (the shared database
// password, the codes the add-ins and the host exchange, the certification
// texts). One "key=value" line each; lines starting with "#" are comments.
// Nothing here logs or shows a value.
class SiteSettings {
public:
    static constexpr std::string_view kDatabasePassword = "DatabasePassword";
    static constexpr std::string_view kOverrideCode = "OverrideCode";       // "$" and six digits
    static constexpr std::string_view kCheckOutCode = "CheckOutCode";       // six characters
    static constexpr std::string_view kHostAccessValue = "HostAccessValue"; // five characters
    static constexpr std::string_view kCertAnswer = "CertAnswer";           // seven characters
    static constexpr std::string_view kCertificateText = "CertificateText"; // 23 characters

    // Raises vb::Error 53 "File not found" when the file cannot be read.
    static SiteSettings load(std::string_view path);
    // The values for a site being set up: each of its form, drawn at random,
    // so no site shares them with the source or with another site.
    static SiteSettings new_site();

    std::string value(std::string_view key, std::string_view fallback = {}) const;
    bool contains(std::string_view key) const;
    // Raises vb::Error 5 for a key that is empty or holds "=", "#" or a line
    // break, and for a value with a line break: they could not be read back.
    void set(std::string_view key, std::string_view value);
    // Writes a temporary file beside the target and renames it over the
    // target; a new file is readable by its owner only.
    void save(std::string_view path) const;

private:
    struct Line {
        std::string key; // empty for a comment or a line kept as it was read
        std::string text; // the value, or the whole line
    };
    std::size_t find(std::string_view key) const; // m_lines.size() when missing

    std::vector<Line> m_lines;
};

}
