#include "platform/vb/ReplacingFile.h"

#include "TempFolder.h"
#include "platform/vb/Error.h"
#include "platform/vb/TemporaryNotes.h"
#include "support/FullDisk.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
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

// The notes of this test's writes, in a folder of its own: the start of any
// other test running at the same time sweeps the user's notes folder, and
// would take the temporaries a killed write here leaves on purpose.
class NotesIn {
public:
    explicit NotesIn(const std::string& folder) { vb::set_temporary_notes_folder(folder); }
    ~NotesIn() { vb::set_temporary_notes_folder(""); }
    NotesIn(const NotesIn&) = delete;
    NotesIn& operator=(const NotesIn&) = delete;
};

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
    TempFolder notesFolder;
    const NotesIn notes(notesFolder.path());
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
    TempFolder notesFolder;
    const NotesIn notes(notesFolder.path());
    killed_write(folder / "report-1.xlsx");
    killed_write(folder / "report-2.xlsx");
    folder.write("report-3.xlsx", "kept");
    folder.write(".keldor-Ab12Cd", "no target: kept");
    const HeldFile running(folder / "report-4.xlsx.keldor-Run123");
    ASSERT_EQ(names_in(folder).size(), 5u);

    vb::RemoveLeftOverTemporaries(folder.path());
    EXPECT_EQ(names_in(folder), (std::vector<std::string> { ".keldor-Ab12Cd", "report-3.xlsx", "report-4.xlsx.keldor-Run123" }));
}

// A write killed in its middle: the child makes its temporary beside
// `target`, writes half a file and is killed, as kill -9 kills the program.
void killed_in_the_middle(const std::string& target)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        vb::ReplacingFile file(target);
        file.write("half a file");
        const char under_way = 'w';
        (void)!::write(ready[1], &under_way, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char under_way = 0;
    ASSERT_EQ(::read(ready[0], &under_way, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

// Beside a user's file, a killed write's temporary is found through its note
// alone, with what a database opened under its name left beside it. The
// temporary of a write still running stays, and so do the user's own files,
// even one that looks like a temporary, or one a note names but that is no
// temporary's name.
TEST(ReplacingFileTest, TheNotedTemporariesOfKilledWritesGoAndNothingElse)
{
    TempFolder folder;
    const NotesIn notes(folder / "notes");
    folder.write("documents/report.pdf", "old");
    folder.write("documents/memo.txt.keldor-Ab12Cd", "the user's own");
    folder.write("documents/letter.txt", "the user's own");
    killed_in_the_middle(folder / "documents/report.pdf");
    killed_in_the_middle(folder / "documents/copy.db");
    ASSERT_EQ(names_in(folder), (std::vector<std::string> { "documents", "notes" }));
    std::vector<std::string> killed;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "documents"))
        if (entry.path().filename().string().starts_with("report.pdf.keldor-")
            || entry.path().filename().string().starts_with("copy.db.keldor-"))
            killed.push_back(entry.path().string());
    ASSERT_EQ(killed.size(), 2u);
    for (const std::string& temporary : killed)
        if (temporary.find("copy.db") != std::string::npos)
            for (const char* side : { "-journal", "-wal", "-shm" })
                std::ofstream(temporary + side) << "the database's own";
    // Notes that name what is no temporary of ours: kept whatever they say.
    folder.write("notes/write-Forged", folder / "documents/letter.txt");
    folder.write("notes/write-Relate", "documents/memo.txt.keldor-Ab12Cd");

    vb::ReplacingFile running(folder / "documents/list.csv");
    running.write("being written");
    vb::RemoveNotedTemporaries();

    std::vector<std::string> documents;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "documents"))
        documents.push_back(entry.path().filename().string());
    std::sort(documents.begin(), documents.end());
    std::vector<std::string> kept { "letter.txt", "memo.txt.keldor-Ab12Cd", "report.pdf",
        std::filesystem::path(running.temporary()).filename().string() };
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(documents, kept);
    EXPECT_EQ(folder.read("documents/report.pdf"), "old");
    EXPECT_EQ(folder.read("documents/letter.txt"), "the user's own");
    std::vector<std::string> notes_left;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "notes"))
        notes_left.push_back(entry.path().filename().string());
    EXPECT_EQ(notes_left.size(), 1u) << "the running write's note only: " << ::testing::PrintToString(notes_left);

    running.commit();
    EXPECT_EQ(folder.read("documents/list.csv"), "being written");
    EXPECT_TRUE(std::filesystem::is_empty(folder / "notes")) << "a write that ended drops its note";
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


// What stands under a name before it is written.
enum class Standing { File, Link, LinkChain, RelativeLink, DanglingLink, AlwaysFullDevice, Pipe };

struct NamedTarget {
    const char* label;
    Standing standing;
};

bool is_link(const std::string& path) { return std::filesystem::is_symlink(std::filesystem::symlink_status(path)); }

// The system's always-full device (what /dev/full is), made under `path`:
// the real one is never handed to a write that might replace it. False
// where this process may not make devices.
bool make_always_full_device(const std::string& path)
{
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0;
}

// A name that is a link is written through to the file it names, which is
// replaced in its own folder, the link staying; a name that is no plain
// file is written in place, and its write errors are raised; nothing is
// left beside either.
TEST(ReplacingFileTest, ALinkIsWrittenThroughAndWhatIsNoPlainFileInPlace)
{
    const NamedTarget names[] = {
        { "a plain file", Standing::File },
        { "a link to a file in another folder", Standing::Link },
        { "a link to a link", Standing::LinkChain },
        { "a link relative to its folder", Standing::RelativeLink },
        { "a link to a file not made yet", Standing::DanglingLink },
        { "a pipe", Standing::Pipe },
        { "the always-full device", Standing::AlwaysFullDevice }, // last: it may not be made here
    };
    for (const NamedTarget& name : names) {
        SCOPED_TRACE(name.label);
        TempFolder folder;
        folder.write("site/keep", "");
        folder.write("elsewhere/real.csv", "old text");
        const std::string target = folder / "site/out.csv";
        const std::string real = folder / "elsewhere/real.csv";
        switch (name.standing) {
        case Standing::File:
            folder.write("site/out.csv", "old text");
            break;
        case Standing::Link:
            std::filesystem::create_symlink(real, target);
            break;
        case Standing::LinkChain:
            std::filesystem::create_symlink(real, folder / "elsewhere/middle");
            std::filesystem::create_symlink(folder / "elsewhere/middle", target);
            break;
        case Standing::RelativeLink:
            std::filesystem::create_symlink("../elsewhere/real.csv", target);
            break;
        case Standing::DanglingLink:
            std::filesystem::remove(real);
            std::filesystem::create_symlink(real, target);
            break;
        case Standing::AlwaysFullDevice:
            if (!make_always_full_device(target))
                GTEST_SKIP() << "this process may not make a device";
            break;
        case Standing::Pipe:
            ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
            break;
        }
        // A pipe is written while a reader takes what comes.
        const int reader = name.standing == Standing::Pipe ? ::open(target.c_str(), O_RDONLY | O_NONBLOCK) : -1;

        std::optional<long> failure;
        try {
            vb::ReplacingFile file(target);
            file.write("new text");
            file.commit();
        } catch (const vb::Error& error) {
            failure = error.number();
        }

        const std::filesystem::file_status status = std::filesystem::symlink_status(target);
        switch (name.standing) {
        case Standing::File:
            EXPECT_FALSE(failure);
            EXPECT_EQ(folder.read("site/out.csv"), "new text");
            break;
        case Standing::Link:
        case Standing::LinkChain:
        case Standing::RelativeLink:
        case Standing::DanglingLink:
            EXPECT_FALSE(failure);
            EXPECT_TRUE(is_link(target));
            EXPECT_EQ(folder.read("elsewhere/real.csv"), "new text");
            break;
        case Standing::AlwaysFullDevice:
            EXPECT_EQ(failure, 61L);
            EXPECT_EQ(status.type(), std::filesystem::file_type::character);
            break;
        case Standing::Pipe: {
            EXPECT_FALSE(failure);
            EXPECT_EQ(status.type(), std::filesystem::file_type::fifo);
            char got[16] = {};
            EXPECT_EQ(::read(reader, got, sizeof got), 8);
            EXPECT_EQ(std::string(got), "new text");
            ::close(reader);
            break;
        }
        }
        // Nothing of the write's own is left beside the name or the file.
        for (const char* sub : { "site", "elsewhere" })
            for (const auto& entry : std::filesystem::directory_iterator(folder / sub))
                EXPECT_EQ(entry.path().filename().string().find(".keldor-"), std::string::npos) << entry.path();
    }
}

// A pipe nobody reads fails at once rather than hold the program, and a
// folder or a loop of links is refused: none is replaced.
TEST(ReplacingFileTest, WhatCannotBeWrittenIsRefusedAndLeftAsItStands)
{
    TempFolder folder;
    folder.write("folder/inside", "kept");
    ASSERT_EQ(::mkfifo((folder / "unread").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder / "loop-b", folder / "loop-a");
    std::filesystem::create_symlink(folder / "loop-a", folder / "loop-b");
    for (const char* name : { "unread", "folder", "loop-a" }) {
        SCOPED_TRACE(name);
        try {
            vb::ReplacingFile file(folder / name);
            file.write("x");
            file.commit();
            ADD_FAILURE() << "written";
        } catch (const vb::Error& error) {
            EXPECT_EQ(error.number(), 75);
        }
    }
    EXPECT_EQ(std::filesystem::status(folder / "unread").type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(folder.read("folder/inside"), "kept");
    EXPECT_TRUE(is_link(folder / "loop-a"));
    EXPECT_EQ(names_in(folder), (std::vector<std::string> { "folder", "loop-a", "loop-b", "unread" }));
}

}
