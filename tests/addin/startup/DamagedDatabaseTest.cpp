// A start-up on a site one of whose own database files cannot be read at
// all: one box names the file and what is wrong with it, and the program
// ends before it writes anything anywhere on the site. A missing file is
// no damage: the steps report it as they always have, and the program
// opens.

#include "StartUpFixture.h"

#include "services/UnreadableDatabase.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <random>

namespace startup::testing {
namespace {

// Crosses three database files with a list of damages and runs one start-up per pair. Each Case
// carries its Damage, whose function spoils the file on disk and whose text is what the box must
// then say. The test spoils the file, snapshots the site, starts the program and compares a second
// snapshot with the first.
enum class File { Equipment, Settings, Configuration };

// `what` also becomes part of the test's name, so two entries must still differ once their
// punctuation and spaces are underscores.
struct Damage {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* told; // what the box says is wrong; nullptr: no box of ours
};

struct Case {
    File file;
    Damage damage;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a failure would
// show the raw bytes of the Case.
void PrintTo(const Case& c, std::ostream* out) { *out << static_cast<int>(c.file) << " " << c.damage.what; }

std::string read_all(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_all(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Resizing would pad a shorter file with zeros, so `bytes` must not exceed the file's size for
// this to be a cut.
void keep_first(const fs::path& file, std::uintmax_t bytes) { fs::resize_file(file, bytes); }

const std::vector<Damage>& damages()
{
    static const std::vector<Damage> list = {
        { "of no bytes", [](const fs::path& p) { keep_first(p, 0); }, "The file is empty." },
        { "cut to half", [](const fs::path& p) { keep_first(p, fs::file_size(p) / 2); },
            "The file is cut short: it is smaller than the database it holds." },
        { "of 50 bytes", [](const fs::path& p) { keep_first(p, 50); },
            "The file is cut short: it is smaller than the database it holds." },
        { "a text file", [](const fs::path& p) { write_all(p, "Equipment list, see the binder.\r\n"); },
            "The file is not a database." },
        { "random bytes after its header",
            [](const fs::path& p) {
                std::string bytes = read_all(p);
                // The fixed seed gives the same bytes on each run, so a failure can be repeated.
                std::mt19937 random(7);
                // The first 100 bytes, the SQLite header, stay intact, so the file still passes
                // for a database and fails only when its pages are read.
                for (std::size_t i = 100; i < bytes.size(); ++i)
                    bytes[i] = static_cast<char>(random() & 0xff);
                write_all(p, bytes);
            },
            "The file is damaged (database disk image is malformed)." },
        { "a folder", [](const fs::path& p) { fs::remove(p); fs::create_directory(p); },
            "It is a folder, not a database file." },
        { "missing", [](const fs::path& p) { fs::remove(p); }, nullptr },
    };
    return list;
}

// Three files by seven damages give 21 cases.
std::vector<Case> every_case()
{
    std::vector<Case> cases;
    for (const File file : { File::Equipment, File::Settings, File::Configuration })
        for (const Damage& damage : damages())
            cases.push_back({ file, damage });
    return cases;
}

const char* file_name(File file)
{
    switch (file) {
    case File::Equipment: return "gEInfo.mdb";
    case File::Settings: return "gESecdf.mdb";
    default: return "qMain.mdb";
    }
}

// Every file of the site with what it holds.
std::map<fs::path, std::string> contents_of(const fs::path& root)
{
    // Folders are entered too, so comparing two maps shows a file or folder added, removed or
    // swapped for the other, as well as changed bytes.
    std::map<fs::path, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        contents[entry.path()] = entry.is_regular_file() ? read_all(entry.path()) : "(folder)";
    return contents;
}

class DamagedDatabaseTest : public StartUpFixture, public ::testing::WithParamInterface<Case> {
protected:
    fs::path damaged_file() const
    {
        const File file = GetParam().file;
        return (file == File::Configuration ? site.program() : site.data()) / file_name(file);
    }
};

TEST_P(DamagedDatabaseTest, OneBoxNamesTheFileAndTheProgramEndsWritingNothing)
{
    const Case& c = GetParam();
    add_item("P-100", "CIRCULATION PUMP");
    c.damage.make(damaged_file());
    // Taken after the damage, so that only what the start-up writes can differ.
    const auto before = contents_of(site.root);

    const bool ended = start();

    // A missing file may still bring other boxes, and the site is not compared, since the program
    // goes on to open.
    if (!c.damage.told) {
        EXPECT_FALSE(ended);
        EXPECT_TRUE(f().visible());
        const std::vector<std::string> titles = box_titles();
        EXPECT_EQ(std::count(titles.begin(), titles.end(), services::kUnreadableDatabaseTitle), 0);
        return;
    }
    EXPECT_TRUE(ended);
    EXPECT_FALSE(f().visible());
    // An assertion, so the test stops here unless there is exactly one box for the checks of the
    // last box to read.
    ASSERT_EQ(box_titles(), std::vector<std::string> { services::kUnreadableDatabaseTitle });
    EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
    EXPECT_EQ(driver.last_box().text,
        "The Keldor cannot read its database\r\n" + damaged_file().string() + "\r\n\r\n" + c.damage.told
            + "\r\n\r\nThe Keldor will close without changing anything.");
    // Compared inside EXPECT_TRUE so that a failure does not print whole database files.
    EXPECT_TRUE(contents_of(site.root) == before) << "the start-up wrote to the site";
}

INSTANTIATE_TEST_SUITE_P(EveryOwnFile, DamagedDatabaseTest, ::testing::ValuesIn(every_case()),
    [](const ::testing::TestParamInfo<Case>& info) {
        // Test names may hold only letters, digits and underscores: "gEInfo.mdb_of no bytes"
        // becomes "gEInfo_mdb_of_no_bytes".
        std::string name = std::string(file_name(info.param.file)) + "_" + info.param.damage.what;
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

}
}
