#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

// The messages the mail stand-in wrote into a folder, whole, in the order
// they were sent (their names sort that way); none when the folder is missing.
inline std::vector<std::string> mails_in(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> mails;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        mails.push_back(text.str());
    }
    return mails;
}

// One header's value ("" when the message has none).
inline std::string header_of(const std::string& mail, const std::string& name)
{
    const std::string key = name + ": ";
    std::istringstream in(mail);
    for (std::string line; std::getline(in, line) && !line.empty();) {
        if (line.starts_with(key))
            return line.substr(key.size());
    }
    return {};
}

// The text of the message's first part, the body, without its closing line break.
inline std::string body_of(const std::string& mail)
{
    // The body follows the first MIME section's header, whatever its charset.
    const auto charset = mail.find("; charset=");
    const auto start = charset == std::string::npos ? charset : mail.find("\n\n", charset);
    if (start == std::string::npos)
        return {};
    const auto from = start + 2;
    const auto end = mail.find("\n--keldor-mail-part", from);
    return mail.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

}
