// The program's own files that a start puts into the site's program folder
// (the pictures of its windows, its help documents, the print templates),
// where the other copies of the program running on the site read them: a
// start writes a file only when it is to change, and then whole, so that no
// copy ever reads a part of one, whether two copies start at once or a
// start is killed in its middle.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <thread>

#include "RunningProgram.h"
#include "StandInFixture.h"
#include "StoppingFileCalls.h"
#include "stand-ins/console/Site.h"

namespace standins::testing {

namespace {

namespace fs = std::filesystem;

void write_bytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A file as a reader finds it, and whether a start wrote it: a file
// replaced is another file (inode), and a file written in place changes
// its time.
struct Stamp {
    ino_t inode;
    struct timespec changed;
    bool operator==(const Stamp& other) const
    {
        return inode == other.inode && changed.tv_sec == other.changed.tv_sec
            && changed.tv_nsec == other.changed.tv_nsec;
    }
};

Stamp stamp_of(const fs::path& file)
{
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return { status.st_ino, status.st_mtim };
}

std::map<std::string, std::string> files_in(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = bytes_of(entry.path());
    return files;
}

// The names of the files that differ between two folders' contents (a file
// missing from one differs).
std::set<std::string> differing(
    const std::map<std::string, std::string>& one, const std::map<std::string, std::string>& other)
{
    std::set<std::string> names;
    for (const auto& [name, bytes] : one)
        if (!other.contains(name) || other.at(name) != bytes)
            names.insert(name);
    for (const auto& [name, bytes] : other)
        if (!one.contains(name))
            names.insert(name);
    return names;
}

std::map<std::string, Stamp> stamps_in(const fs::path& folder)
{
    std::map<std::string, Stamp> stamps;
    for (const auto& entry : fs::directory_iterator(folder))
        stamps.emplace(entry.path().filename().string(), stamp_of(entry.path()));
    return stamps;
}

void set_old_time(const fs::path& file)
{
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));
}

// The pictures the program installs, beside it.
const fs::path kProgramPictures = fs::path(KELDOR_PROGRAM).parent_path() / "pictures";

class ProgramFilesTest : public StandInFixture {
protected:
    std::string command(const std::string& arguments) const
    {
        return "exec env XDG_DATA_HOME='" + root.string() + "' '" KELDOR_PROGRAM "' --site '" + site.root.string()
            + "' " + arguments + " 2>/dev/null";
    }

    // A start that ends at once: it opens the site and answers a member.
    void start_and_end()
    {
        RunningProgram start(command("dloc"));
        EXPECT_EQ(start.read_line(), site.data().string() + "\n");
        EXPECT_EQ(start.wait_for_end(), std::optional<int>(0));
    }

    fs::path pictures() const { return site.program() / "pictures"; }

    console::SiteLayout site { root / "plant" };
};

TEST_F(ProgramFilesTest, AStartMendsEveryPictureThatDiffersAndWritesNothingElse)
{
    ASSERT_FALSE(files_in(kProgramPictures).empty());
    start_and_end();
    ASSERT_EQ(differing(files_in(pictures()), files_in(kProgramPictures)), std::set<std::string> {});

    // What earlier starts may have left: a picture cut short by a kill (the
    // newest file of all), one that an older program wrote, one gone.
    const auto names = files_in(kProgramPictures);
    auto name = names.begin();
    const fs::path cut = pictures() / (name++)->first;
    const fs::path older = pictures() / (name++)->first;
    const fs::path gone = pictures() / (name++)->first;
    write_bytes(cut, bytes_of(cut).substr(0, 10));
    write_bytes(older, "an older picture");
    set_old_time(older);
    fs::remove(gone);
    const auto before = stamps_in(pictures());
    start_and_end();
    EXPECT_EQ(differing(files_in(pictures()), files_in(kProgramPictures)), std::set<std::string> {});
    const auto after = stamps_in(pictures());
    for (const auto& [file, stamp] : before) {
        if (file != cut.filename() && file != older.filename()) {
            EXPECT_TRUE(after.at(file) == stamp) << file << " was written though it needed no change";
        }
    }

    // A start with nothing to change writes nothing, in the program folder
    // (the templates, the header picture) either.
    const auto program_before = stamps_in(site.program());
    const auto help_before = stamps_in(site.program() / "helpkd");
    start_and_end();
    EXPECT_TRUE(stamps_in(pictures()) == after) << "a picture was written";
    EXPECT_TRUE(stamps_in(site.program() / "helpkd") == help_before) << "a help document was written";
    for (const auto& [file, stamp] : program_before) {
        if (fs::is_regular_file(site.program() / file) && file.find(".mdb") == std::string::npos
            && file != "keldor.lock") {
            EXPECT_TRUE(stamp_of(site.program() / file) == stamp) << file << " was written";
        }
    }
}

// Two copies start at once while the site holds pictures of an older
// program: a reader finds every picture whole, old or new, all along.
TEST_F(ProgramFilesTest, TwoStartsAtOnceLeaveEveryPictureWholeAllAlong)
{
    start_and_end();
    const auto installed = files_in(kProgramPictures);
    std::map<std::string, std::string> old;
    for (const auto& [name, bytes] : installed) {
        old[name] = "the picture of an older program: " + name;
        write_bytes(pictures() / name, old[name]);
        set_old_time(pictures() / name);
    }

    std::atomic<bool> starting { true };
    std::set<std::string> torn;
    std::thread reader([&] {
        while (starting)
            for (const auto& [name, bytes] : installed) {
                const std::string read = bytes_of(pictures() / name);
                if (read != bytes && read != old[name])
                    torn.insert(name);
            }
    });
    {
        RunningProgram first(command("dloc"));
        RunningProgram second(command("dloc"));
        EXPECT_EQ(first.wait_for_end(), std::optional<int>(0));
        EXPECT_EQ(second.wait_for_end(), std::optional<int>(0));
    }
    starting = false;
    reader.join();
    EXPECT_EQ(torn, std::set<std::string> {});
    EXPECT_EQ(differing(files_in(pictures()), installed), std::set<std::string> {});
}

// A start killed at any of its file calls while it brings the files up to
// date leaves each file whole, old or new; the next start finishes the work,
// and leaves no temporary behind.
TEST_F(ProgramFilesTest, AStartKilledAtAnyFileCallLeavesEveryFileWhole)
{
    const fs::path source = root / "source";
    const fs::path target = root / "target";
    fs::create_directories(source);
    fs::create_directories(target);
    const std::map<std::string, std::string> now { { "a.png", std::string(5000, 'a') }, { "b.png", "bb" },
        { "c.png", std::string(70000, 'c') }, { "d.png", "unchanged" } };
    const std::map<std::string, std::string> before { { "a.png", "old a" }, { "b.png", std::string(9000, 'B') },
        { "d.png", "unchanged" } };
    bool reached = true;
    long at = 1;
    for (; reached; ++at) {
        SCOPED_TRACE("killed at call " + std::to_string(at));
        fs::remove_all(target);
        fs::create_directories(target);
        for (const auto& [name, bytes] : now)
            write_bytes(source / name, bytes);
        for (const auto& [name, bytes] : before)
            write_bytes(target / name, bytes);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StoppingFileCalls calls(at, StoppingFileCalls::Action::Stop);
            console::install_files(source, target, vb::CopyWhen::Differs);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        reached = WIFSIGNALED(status);
        ASSERT_TRUE(reached || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;

        for (const auto& [name, bytes] : files_in(target)) {
            if (name.find(".keldor-") != std::string::npos)
                continue; // a killed write's temporary, swept by the next write
            const auto was = before.find(name);
            EXPECT_TRUE(bytes == now.at(name) || (was != before.end() && bytes == was->second))
                << name << " holds " << bytes.size() << " bytes, neither the old file nor the new";
        }
        console::install_files(source, target, vb::CopyWhen::Differs);
        EXPECT_EQ(differing(files_in(target), now), std::set<std::string> {}) << "and no temporary is left";
        if (HasFailure())
            return;
    }
    EXPECT_GT(at, 10) << "the start was killed at each of its file calls";
}

// Where the site may keep its own version of a file (the print templates),
// a file changed after the program's is kept; the program's newer one
// replaces it, unless the bytes are the same already.
TEST_F(ProgramFilesTest, AFileTheSiteChangedAfterTheProgramsIsKeptWhereTheSiteMayHaveItsOwn)
{
    const fs::path source = root / "source";
    const fs::path target = root / "target";
    fs::create_directories(source);
    fs::create_directories(target);
    write_bytes(source / "tblpnt.htm", "the program's template");
    write_bytes(source / "cmp.jpg", "the program's header");
    set_old_time(source / "tblpnt.htm");
    set_old_time(source / "cmp.jpg");
    write_bytes(target / "tblpnt.htm", "the site's own template");
    write_bytes(target / "cmp.jpg", "the program's header");
    EXPECT_EQ(console::install_files(source, target, vb::CopyWhen::NewerAndDiffers), 0);
    EXPECT_EQ(bytes_of(target / "tblpnt.htm"), "the site's own template");

    // A newer program: the template changes; the header, newer but the same, is not written.
    write_bytes(source / "tblpnt.htm", "the newer program's template");
    write_bytes(source / "cmp.jpg", "the program's header");
    set_old_time(target / "tblpnt.htm");
    set_old_time(target / "cmp.jpg");
    const Stamp header = stamp_of(target / "cmp.jpg");
    EXPECT_EQ(console::install_files(source, target, vb::CopyWhen::NewerAndDiffers), 1);
    EXPECT_EQ(bytes_of(target / "tblpnt.htm"), "the newer program's template");
    EXPECT_TRUE(stamp_of(target / "cmp.jpg") == header) << "the header, the same, was written";
}

}

}
