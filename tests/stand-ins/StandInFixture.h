/*
 * Gives each test a temporary site to write in and a scripted forms driver, with helpers that read
 * a written file back whole, by lines or by tab-separated fields.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/forms/ScriptedDriver.h"
#include "support/TemporarySite.h"

namespace standins::testing {

// A file's whole contents, "" when it cannot be read.
inline std::string bytes_of(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A temporary folder of the test's own and the scripted driver.
class StandInFixture : public ::testing::Test {
protected:
    std::string folder(const std::string& name) const { return temp_site.folder(name); }

    static std::vector<std::string> lines_of(const std::filesystem::path& path)
    {
        // A file that cannot be opened gives no lines, the same as an empty one.
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    static std::vector<std::string> fields_of(const std::string& line)
    {
        std::vector<std::string> fields;
        std::stringstream in(line);
        // Empty fields between tabs are kept, but a tab at the end adds none: "a\t\tb" gives three
        // fields, "a\t" gives one.
        for (std::string field; std::getline(in, field, '\t');)
            fields.push_back(field);
        return fields;
    }

    test_support::TemporarySite temp_site { "keldor-standins" };
    // Initialised from temp_site, so it must stay declared after it.
    std::filesystem::path root = temp_site.root();
    forms::ScopedScriptedDriver driver;
};

}
