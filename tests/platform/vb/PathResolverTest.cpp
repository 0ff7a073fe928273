#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"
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
