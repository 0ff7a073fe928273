#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/forms/ScriptedDriver.h"

namespace standins::testing {

// A temporary folder of the test's own and the scripted driver.
class StandInFixture : public ::testing::Test {
protected:
    StandInFixture()
    {
        root = std::filesystem::temp_directory_path()
            / ("keldor-standins-" + std::to_string(::getpid()) + "-" + std::to_string(++s_counter));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~StandInFixture() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::string folder(const std::string& name) const
    {
        std::filesystem::create_directories(root / name);
        return (root / name).string();
    }

    static std::vector<std::string> lines_of(const std::filesystem::path& path)
    {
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
        for (std::string field; std::getline(in, field, '\t');)
            fields.push_back(field);
        return fields;
    }

    std::filesystem::path root;
    forms::ScopedScriptedDriver driver;

private:
    static inline int s_counter = 0;
};

}
