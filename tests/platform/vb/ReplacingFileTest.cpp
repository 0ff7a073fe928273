#include "platform/vb/ReplacingFile.h"

#include "TempFolder.h"
#include "platform/vb/Error.h"
#include "support/FullDisk.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> names_in(const TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A write stopped before its commit, as a killed program stops: the process
// ends without unwinding, leaving its temporary behind.
void killed_write(const std::string& target)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        vb::ReplacingFile file(target);
        file.write("half a file");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
}

// A file held as a running write holds its temporary.
class HeldFile {
public:
    explicit HeldFile(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDWR | O_CREAT, 0600))
    {
        ::flock(m_fd, LOCK_EX);
    }
    ~HeldFile() { ::close(m_fd); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

private:
    int m_fd;
};

TEST(ReplacingFileTest, TheNextWriteOfATargetRemovesItsLeftOversOnly)
{
    TempFolder folder;
    folder.write("out.csv", "old");
    killed_write(folder / "out.csv");
    ASSERT_EQ(names_in(folder).size(), 2u) << "the killed write left its temporary";
    EXPECT_EQ(folder.read("out.csv"), "old");

    // A user's own files that merely look alike, another target's left-over,
    // and the temporary of a write still running all stay.
    for (const char* name : { "out.csv.backup", "out.csv.keldor-toolong", "out.csv.keldor-", "other.csv.keldor-Ab12Cd" })
        folder.write(name, "keep");
    const HeldFile running(folder / "out.csv.keldor-Run123");

    vb::ReplacingFile file(folder / "out.csv");
    file.write("new");
    file.commit();
    EXPECT_EQ(folder.read("out.csv"), "new");
    EXPECT_EQ(names_in(folder),
        (std::vector<std::string> { "other.csv.keldor-Ab12Cd", "out.csv", "out.csv.backup", "out.csv.keldor-",
            "out.csv.keldor-Run123", "out.csv.keldor-toolong" }));
}

TEST(ReplacingFileTest, AFolderOfTheProgramsOwnIsSweptOfEveryLeftOver)
{
    TempFolder folder;
    killed_write(folder / "report-1.xlsx");
    killed_write(folder / "report-2.xlsx");
    folder.write("report-3.xlsx", "kept");
    folder.write(".keldor-Ab12Cd", "no target: kept");
    const HeldFile running(folder / "report-4.xlsx.keldor-Run123");
    ASSERT_EQ(names_in(folder).size(), 5u);

    vb::RemoveLeftOverTemporaries(folder.path());
    EXPECT_EQ(names_in(folder), (std::vector<std::string> { ".keldor-Ab12Cd", "report-3.xlsx", "report-4.xlsx.keldor-Run123" }));
}

// Every file the program writes goes through a replacing write: on a full
// disk the error names the cause, as the runtime's own does, and the file
// written before is left as it was.
TEST(ReplacingFileTest, AFullDiskIsNamedAndLeavesTheFileAsItWas)
{
    TempFolder folder;
    folder.write("page.htm", "old page");
    try {
        vb::ReplacingFile file(folder / "page.htm");
        ASSERT_EQ(keldor::testing::fill_disk_under(folder / "page.htm"), 1);
        file.write("new page");
        file.commit();
        ADD_FAILURE() << "a write to a full disk went through";
    } catch (const vb::Error& error) {
        EXPECT_EQ(error.number(), 61);
        EXPECT_EQ(error.description(), "Disk full");
    }
    EXPECT_EQ(folder.read("page.htm"), "old page");
    EXPECT_EQ(names_in(folder), std::vector<std::string> { "page.htm" });
}

}
