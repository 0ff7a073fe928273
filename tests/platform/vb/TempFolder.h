/*
 * Gives a test its own directory on disk, with helpers that write and read whole files by a path
 * relative to it.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder under the system's temporary folder, removed with its
// contents when the test ends.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "keldor-vb-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so the pattern has to be a writable
        // string.
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempFolder()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the same folder a second time.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

    void write(const std::string& relative, const std::string& bytes) const
    {
        const auto full = std::filesystem::path(m_path) / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
    }

    // A file that can't be opened reads as empty text.
    std::string read(const std::string& relative) const
    {
        std::ifstream in(m_path + "/" + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string m_path;
};
