#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"
#include "platform/vb/TextFile.h"
#include "TempFolder.h"

namespace {

long error_number(const std::function<void()>& statement)
{
    try {
        statement();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

}

class PathResolverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.write("Data/gEInfo.mdb", "db");
        root.write("Data/Sub Folder/tbl.HTM", "page");
        root.write("Program/qMain.mdb", "config");
        std::filesystem::create_directories(root / "Empty");
    }
    void TearDown() override { vb::set_app_path(saved_app_path); }

    std::string stored(const std::string& windows_tail) const
    {
        std::string path = root.path();
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        return path + windows_tail;
    }

    TempFolder root;
    std::string saved_app_path = vb::app_path();
};

TEST_F(PathResolverTest, FindsEachComponentWithoutRegardToCase)
{
    const struct {
        std::string stored;
        std::string expected;
    } cases[] = {
        { stored("\\DATA\\GEINFO.MDB"), root / "Data/gEInfo.mdb" },
        { stored("\\data\\sub folder\\TBL.htm"), root / "Data/Sub Folder/tbl.HTM" },
        { stored("\\Data\\gEInfo.mdb"), root / "Data/gEInfo.mdb" },
        { stored("\\\\DATA\\\\GEINFO.MDB"), root / "Data/gEInfo.mdb" },
        // What does not exist keeps its written form under the folder found.
        { stored("\\DATA\\NEW.TXT"), root / "Data/NEW.TXT" },
        { stored("\\MISSING\\GEINFO.MDB"), root / "MISSING/GEINFO.MDB" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::resolve_path(c.stored), c.expected) << c.stored;
}

TEST_F(PathResolverTest, ExpandsTheProgramFolder)
{
    vb::set_app_path(root / "Program");
    EXPECT_EQ(vb::app_path(), root / "Program");
    EXPECT_EQ(vb::resolve_path("$APP\\QMAIN.MDB"), root / "Program/qMain.mdb");
    EXPECT_EQ(vb::resolve_path("$app/qMain.mdb"), root / "Program/qMain.mdb");
    EXPECT_EQ(vb::resolve_path("$APPLE\\x"), "$APPLE/x");
}

TEST_F(PathResolverTest, NeverAnswersFromAStaleLookUp)
{
    const std::string stored_path = stored("\\DATA\\GEINFO.MDB");
    ASSERT_EQ(vb::resolve_path(stored_path), root / "Data/gEInfo.mdb");

    // The file is renamed: the next look-up finds the new name.
    std::filesystem::rename(root / "Data/gEInfo.mdb", root / "Data/GeInfo.MDB");
    EXPECT_EQ(vb::resolve_path(stored_path), root / "Data/GeInfo.MDB");

    // The file is deleted, then created again under a third name.
    std::filesystem::remove(root / "Data/GeInfo.MDB");
    EXPECT_EQ(vb::resolve_path(stored_path), root / "Data/GEINFO.MDB");
    EXPECT_FALSE(vb::file_exists(stored_path));
    root.write("Data/geinfo.mdb", "again");
    EXPECT_EQ(vb::resolve_path(stored_path), root / "Data/geinfo.mdb");
    EXPECT_TRUE(vb::file_exists(stored_path));
}

TEST_F(PathResolverTest, FileLookUpsGoThroughTheResolver)
{
    EXPECT_EQ(vb::find_file(stored("\\DATA"), "GEINFO.MDB"), root / "Data/gEInfo.mdb");
    EXPECT_EQ(vb::find_file(stored("\\DATA\\"), "GEINFO.MDB"), root / "Data/gEInfo.mdb");
    EXPECT_EQ(vb::find_file(stored("\\DATA"), "NONE.MDB"), "");
    EXPECT_EQ(vb::find_file(stored("\\DATA"), "SUB FOLDER"), ""); // a folder is no file
    EXPECT_EQ(vb::find_file(stored("\\DATA"), ""), "");
    EXPECT_TRUE(vb::folder_exists(stored("\\data\\SUB FOLDER")));
    EXPECT_FALSE(vb::file_exists(stored("\\data\\SUB FOLDER")));
    EXPECT_EQ(vb::file_size(stored("\\DATA\\SUB FOLDER\\TBL.HTM")), 4);
    EXPECT_EQ(error_number([&] { vb::file_size(stored("\\DATA\\NONE")); }), 53);
    EXPECT_EQ(vb::join_stored_path("C:\\DATA", "x.mdb"), "C:\\DATA\\x.mdb");
}

TEST_F(PathResolverTest, CopyReplacesTheTargetWhole)
{
    vb::copy_file(stored("\\DATA\\GEINFO.MDB"), stored("\\EMPTY\\COPY.MDB"));
    EXPECT_EQ(root.read("Empty/COPY.MDB"), "db");
    // An existing target in another letter case is replaced, not doubled.
    root.write("Empty/Other.mdb", "old contents");
    vb::copy_file(stored("\\PROGRAM\\QMAIN.MDB"), stored("\\EMPTY\\OTHER.MDB"));
    EXPECT_EQ(root.read("Empty/Other.mdb"), "config");

    EXPECT_EQ(error_number([&] { vb::copy_file(stored("\\NONE.MDB"), stored("\\EMPTY\\X.MDB")); }), 53);
    EXPECT_EQ(error_number([&] { vb::copy_file(stored("\\DATA\\GEINFO.MDB"), stored("\\NOWHERE\\X.MDB")); }), 76);
    // Failed copies leave nothing behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "Empty"), {}), 2);
}

TEST_F(PathResolverTest, DeleteAndCurrentFolder)
{
    vb::delete_file(stored("\\DATA\\GEINFO.MDB"));
    EXPECT_FALSE(std::filesystem::exists(root / "Data/gEInfo.mdb"));
    EXPECT_EQ(error_number([&] { vb::delete_file(stored("\\DATA\\GEINFO.MDB")); }), 53);
    EXPECT_EQ(error_number([&] { vb::delete_file(stored("\\DATA")); }), 53);

    EXPECT_EQ(vb::current_folder(), std::filesystem::current_path().string());
    EXPECT_EQ(vb::path_in_current_folder("report.csv"), std::filesystem::current_path().string() + "/report.csv");
    EXPECT_EQ(vb::path_in_current_folder("C:\\x\\report.csv"), "C:\\x\\report.csv");
}

// Old paths were stored in capitals. Such a path that fits two files whose
// names differ only in case opens neither; a path in a file's own spelling
// opens that file.
class AmbiguousPathTest : public PathResolverTest {
protected:
    void SetUp() override
    {
        PathResolverTest::SetUp();
        root.write("Twins/Notes.txt", "mixed");
        root.write("Twins/NOTES.TXT", "capitals");
        root.write("One/notes.txt", "only");
        root.write("Folders/Docs/a.txt", "a");
        root.write("Folders/DOCS/a.txt", "A");
        root.write("Program/gEInfo.mdb", "mixed name");
        root.write("Program/GEINFO.MDB", "capital name");
    }

    std::string upper(const std::string& tail) const { return vb::UCase(root.path() + tail); }
};

TEST_F(AmbiguousPathTest, APathInCapitalsThatFitsSeveralEntriesFindsNone)
{
    const struct {
        std::string stored;
        std::string found; // "" when ambiguous
    } cases[] = {
        // In its own spelling a path names its file, whatever else is there.
        { root / "Twins/Notes.txt", root / "Twins/Notes.txt" },
        { root / "Twins/NOTES.TXT", root / "Twins/NOTES.TXT" },
        // In capitals: one entry is found, two are ambiguous.
        { upper("/ONE/NOTES.TXT"), root / "One/notes.txt" },
        { upper("/TWINS/NOTES.TXT"), "" },
        { upper("/FOLDERS/DOCS/A.TXT"), "" },
        { stored("\\TWINS\\NOTES.TXT"), "" },
        // Small letters are not upper-cased: they name the entry so spelt.
        { upper("/PROGRAM") + "/gEInfo.mdb", root / "Program/gEInfo.mdb" },
        { upper("/PROGRAM/GEINFO.MDB"), "" },
        { root / "Twins/notes.TXT", "" },
        // What is missing stays missing.
        { upper("/TWINS/OTHER.TXT"), root / "Twins/OTHER.TXT" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const vb::FoundPath found = vb::find_path(c.stored);
        EXPECT_EQ(found.ambiguous, c.found.empty());
        EXPECT_EQ(vb::is_ambiguous_path(c.stored), c.found.empty());
        if (c.found.empty()) {
            EXPECT_FALSE(std::filesystem::exists(found.path)) << found.path;
            EXPECT_EQ(vb::path_for_other_program(c.stored), c.stored);
            EXPECT_FALSE(vb::file_exists(c.stored));
        } else {
            EXPECT_EQ(found.path, c.found);
        }
    }
}

TEST_F(AmbiguousPathTest, ReadersRefuseItWithTheTextThatNamesIt)
{
    const std::string twins = upper("/TWINS/NOTES.TXT");
    try {
        vb::resolve_unambiguous(twins);
        ADD_FAILURE() << "an ambiguous path was resolved";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_EQ(e.description(), vb::ambiguous_path_text({ twins }));
    }
    EXPECT_EQ(vb::resolve_unambiguous(upper("/ONE/NOTES.TXT")), root / "One/notes.txt");

    // A path joined the stored way shows as the disk names it.
    for (const char* stored : { "/A/B.TXT", "/A\\B.TXT" })
        EXPECT_EQ(vb::ambiguous_path_text({ stored }),
            "The path \"/A/B.TXT\" fits more than one file or folder whose names differ only in upper and lower "
            "case, so none of them was used. Choose the file or folder again.")
            << stored;
    std::vector<std::string> many;
    for (int i = 1; i <= 12; ++i)
        many.push_back("/P\\" + std::to_string(i) + ".GIF");
    const std::string text = vb::ambiguous_path_text(many);
    EXPECT_NE(text.find("\r\n/P/10.GIF\r\n... and 2 more\r\n\r\nChoose the files or folders again."),
        std::string::npos)
        << text;
    EXPECT_EQ(text.find("/P/11.GIF"), std::string::npos);
}

// A folder's entries are kept between look-ups only while the folder is as
// it was: a second spelling added later makes the path ambiguous at once.
TEST_F(AmbiguousPathTest, ASecondSpellingAddedLaterIsSeenAtOnce)
{
    const std::string path = upper("/ONE/NOTES.TXT");
    const std::filesystem::path one = root / "One";
    const auto changed = std::filesystem::last_write_time(one);

    // A folder that has not changed for a while: its entries are kept.
    std::filesystem::last_write_time(one, changed - std::chrono::hours(1));
    ASSERT_EQ(vb::resolve_path(path), root / "One/notes.txt");
    root.write("One/Notes.Txt", "second");
    EXPECT_TRUE(vb::is_ambiguous_path(path));

    // A folder changed just now, whose next change may leave the same time
    // behind: its entries are read again each time.
    std::filesystem::remove(one / "Notes.Txt");
    const auto now = std::filesystem::last_write_time(one);
    ASSERT_EQ(vb::resolve_path(path), root / "One/notes.txt");
    root.write("One/NOTES.txt", "third");
    std::filesystem::last_write_time(one, now);
    EXPECT_TRUE(vb::is_ambiguous_path(path));
}

// A file about to be written is named as the user spelt it: beside a file
// whose name differs only in case it is a new file, never that one. Only
// its folder is found without regard to case.
TEST_F(AmbiguousPathTest, AFileAboutToBeWrittenIsTheOneSpelt)
{
    const struct {
        std::string chosen;
        std::string written; // "" when its folder is ambiguous
    } cases[] = {
        { root / "One/NOTES.TXT", root / "One/NOTES.TXT" },
        { root / "One/Notes.txt", root / "One/Notes.txt" },
        { root / "One/notes.txt", root / "One/notes.txt" },
        { root / "Twins/notes.TXT", root / "Twins/notes.TXT" },
        { stored("\\PROGRAM\\GEINFO.MDB"), root / "Program/GEINFO.MDB" },
        { upper("/ONE") + "/Out.csv", root / "One/Out.csv" },
        { upper("/MISSING") + "/Out.csv", root / "MISSING/Out.csv" },
        { upper("/FOLDERS/DOCS") + "/new.txt", "" },
        { "Out.csv", "Out.csv" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        const vb::FoundPath found = vb::find_write_path(c.chosen);
        EXPECT_EQ(found.ambiguous, c.written.empty());
        if (!c.written.empty()) {
            EXPECT_EQ(found.path, c.written);
        }
    }
}

TEST_F(AmbiguousPathTest, AWrittenTextFileLeavesItsNamesakeInAnotherCaseAlone)
{
    for (const char* name : { "One/NOTES.TXT", "One/Notes.txt" }) {
        SCOPED_TRACE(name);
        vb::TextFileWriter file(root / name);
        file.write_line(name);
        file.close();
        EXPECT_EQ(root.read(name), std::string(name) + "\r\n");
    }
    EXPECT_EQ(root.read("One/notes.txt"), "only");

    const std::string in_twin_folders = upper("/FOLDERS/DOCS") + "/new.txt";
    try {
        vb::TextFileWriter refused(in_twin_folders);
        ADD_FAILURE() << "a file was opened in an ambiguous folder";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 76);
        EXPECT_EQ(e.description(), vb::ambiguous_path_text({ in_twin_folders }));
    }
    EXPECT_FALSE(std::filesystem::exists(root / "Folders/Docs/new.txt"));
    EXPECT_FALSE(std::filesystem::exists(root / "Folders/DOCS/new.txt"));
}
