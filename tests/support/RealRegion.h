#pragma once

#include <optional>
#include <string>

namespace keldor::testing {

// The regions the region tests run in, as "de_DE.UTF-8". Each is built with
// localedef from the system's locale sources into a folder of the tests' own
// (so a machine with only the C locale installed serves as well), once per
// machine and user, and kept there for the next test program.
//
// Answers the folder to set as LOCPATH, or nothing with `why` filled when the
// locale could not be built (no localedef, no sources).
std::optional<std::string> built_locale_folder(const std::string& name, std::string& why);

// A region of the system's own with its short date written another way, as
// a user may set it: the locale `base` ("en_US.UTF-8") with the date format
// of its time category replaced by `date_format` (strftime, "%m-%d-%Y"),
// built as base + "@" + modifier. No locale the system ships writes the
// month first with another separator than "/"; such a variant does.
struct RegionVariant {
    std::string base;
    std::string modifier;
    std::string date_format;

    std::string name() const { return base + "@" + modifier; }
};

// As built_locale_folder, for a variant.
std::optional<std::string> built_variant_folder(const RegionVariant& variant, std::string& why);

// While alive, the process runs in a real region, as the windowed program
// does once its toolkit has started: every category of the C library's
// locale taken from the environment (LANG=name, LOCPATH), and the program's
// own regional date and time pictures read afresh from that locale. The
// destructor puts back the locale, the environment and the pictures that
// held before.
class RealRegion {
public:
    explicit RealRegion(std::string name);
    explicit RealRegion(const RegionVariant& variant);
    ~RealRegion();
    RealRegion(const RealRegion&) = delete;
    RealRegion& operator=(const RealRegion&) = delete;

    // False (with why()) when the region could not be entered; the process
    // is then left as it was.
    bool entered() const { return entered_; }
    const std::string& why() const { return why_; }
    const std::string& name() const { return name_; }

private:
    void enter(const std::optional<std::string>& folder);

    std::string name_;
    std::string why_;
    bool entered_ = false;
    std::string old_locale_;
    std::optional<std::string> old_lang_;
    std::optional<std::string> old_lc_all_;
    std::optional<std::string> old_locpath_;
};

}
