/*
 * Exercises the registry calls, which keep their keys and values in a file, here one in a
 * temporary folder. Arguments and results travel through the shared record win::registry(): save
 * fills in its fields before calling SaveRegistrySetting, and read picks up gRegistryValue after
 * ReadRegistryValue. Because that record and the file path outlive a test, the fixture resets the
 * record and points the path at a fresh place before the test body runs.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/win/Registry.h"

namespace {

namespace fs = std::filesystem;

class RegistryTest : public ::testing::Test {
protected:
    RegistryTest()
    {
        // The process id keeps test programs running side by side apart. The folder is cleared but
        // not created, so the first write has to make it.
        folder = fs::temp_directory_path() / ("keldor-registry-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        win::set_registry_file((folder / "registry").string());
        win::registry() = win::RegistryRequest {};
    }
    ~RegistryTest() override
    {
        // The file setting outlives this object, so it must stop naming the folder before that is
        // deleted.
        win::set_registry_file("");
        fs::remove_all(folder);
    }

    // The key name goes in without "Software\", while read asks for it under "Software\"; the two
    // meet because SaveRegistrySetting puts the key there.
    static void save(const std::string& name, const std::string& text)
    {
        auto& request = win::registry();
        request.gRegKeyName = "MivoConsole";
        request.gRegValueName = name;
        request.gRegValueText = text;
        win::SaveRegistrySetting();
    }
    static vb::Variant read(const std::string& name)
    {
        win::ReadRegistryValue("Software\\MivoConsole", name);
        return win::registry().gRegistryValue;
    }

    fs::path folder;
};

TEST_F(RegistryTest, AFirstRunReadsEmptyAndTheFirstWriteCreatesTheKey)
{
    EXPECT_TRUE(read("KD_FntSz").is_empty());
    save("KD_FntSz", "9");
    EXPECT_EQ(read("KD_FntSz"), vb::Variant("9"));
    EXPECT_EQ(read("kd_fntsz"), vb::Variant("9")); // names without regard to case
    struct stat info {};
    ASSERT_EQ(::stat((folder / "registry").c_str(), &info), 0);
    // Masking with 0777 drops the file type bits; 0600 lets the owner alone read and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// gRegistryValue still holds "1" from the read before, so a read that finds nothing has to clear
// it.
TEST_F(RegistryTest, AMissingValueReadsEmptyEvenAfterAnotherWasRead)
{
    save("KD_RPMax", "1");
    EXPECT_EQ(read("KD_RPMax"), vb::Variant("1"));
    EXPECT_TRUE(read("KD_HierExp").is_empty());
}

TEST_F(RegistryTest, NumbersAndOtherTypes)
{
    // The key must exist first, since WriteRegistryValue leaves a missing key alone. A REG_DWORD
    // then reads back as a Long, not as text.
    win::CreateRegistryKey("Software\\MivoConsole", win::HKEY_CURRENT_USER);
    win::WriteRegistryValue("Software\\MivoConsole", "KD_FntSz", 12, win::REG_DWORD);
    EXPECT_EQ(read("KD_FntSz"), vb::Variant::long_value(12));
    // Put straight into the file, in its form of name, type and data. A type the reader does not
    // handle gives Empty and leaves the other values readable.
    std::ofstream(folder / "registry", std::ios::app) << "KD_HierExp=3:0100\n"; // REG_BINARY
    EXPECT_TRUE(read("KD_HierExp").is_empty());
    EXPECT_EQ(read("KD_FntSz"), vb::Variant::long_value(12));
}

// The write into a missing key raises no error; it shows just in the value reading back Empty.
TEST_F(RegistryTest, AValueIsNotWrittenIntoAKeyThatDoesNotExist)
{
    win::WriteRegistryValue("Software\\Other", "KD_FntSz", "9", win::REG_SZ);
    win::ReadRegistryValue("Software\\Other", "KD_FntSz");
    EXPECT_TRUE(win::registry().gRegistryValue.is_empty());
}

// An equals sign, a line break or a backslash could be taken for part of the file's own line
// format, in the name as well as in the text.
TEST_F(RegistryTest, TextsComeBackAsWritten)
{
    for (const char* text : { "", "12ab", "a=b", "line\nbreak", "back\\slash", " blanks " }) {
        SCOPED_TRACE(text);
        save("KD=odd", text);
        EXPECT_EQ(read("KD=odd"), vb::Variant(text));
    }
}

// The leading digits count and the rest is dropped, so "12ab" gives 12. A minus sign is not read:
// "-3" gives 0, as do Empty and text without leading digits.
TEST_F(RegistryTest, TheReadersNumber)
{
    struct Case {
        vb::Variant value;
        double number;
    };
    const Case cases[] = {
        { "35", 35 }, { "12ab", 12 }, { "abc", 0 }, { "", 0 }, { "-3", 0 }, { vb::Variant {}, 0 },
        { vb::Variant::long_value(12), 12 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vb::text_of(c.value));
        EXPECT_EQ(win::RegistryNumber(c.value), c.number);
    }
}

}
