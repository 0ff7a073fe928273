#include "services/SiblingLinkFiles.h"

#include "services/SharedState.h"
#include "support/TemporarySite.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace services {
namespace {

namespace fs = std::filesystem;

// A site whose inventory add-in keeps its files in site/addins/tolvek/data,
// and another site beside it.
class SiblingLinkFilesTest : public ::testing::Test {
protected:
    SiblingLinkFilesTest()
    {
        reset_state();
        fs::create_directories(inventory);
        fs::create_directories(other);
        fs::create_directory_symlink(root / "site", root / "mounted-elsewhere");
        state().folders.gInventoryDataPath = inventory.string();
    }
    ~SiblingLinkFilesTest() override { reset_state(); }

    test_support::TemporarySite temporary { "keldor-link-files" };
    const fs::path root = temporary.root();
    const fs::path inventory = root / "site" / "addins" / "tolvek" / "data";
    const fs::path other = root / "victim2" / "addins" / "tolvek" / "data";
};

TEST_F(SiblingLinkFilesTest, OnlyThisSitesOwnFolderIsTheSitesHoweverItIsWritten)
{
    const std::string r = root.string();
    struct Case {
        std::string folder;
        bool site;
    };
    const Case cases[] = {
        { inventory.string(), true },
        { inventory.string() + "/", true },
        { r + "/site/addins/TOLVEK/data", true }, // found without regard to case
        { r + "\\site\\addins\\tolvek\\data", true },
        { r + "/site/addins/tolvek/data/../data", true },
        { r + "/mounted-elsewhere/addins/tolvek/data", true },
        { other.string(), false },
        { r + "/site/addins/tolvek/data/../../../../victim2/addins/tolvek/data", false },
        { r + "/site/addins/tolvek", false },
        { r + "/site/addins/tolvek/data/missing", false },
        { "", false },
        { "  ", false },
        { "data", false }, // a relative folder names what the current folder holds
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSiteFolderOf(SiblingLinkFile::Inventory, c.folder), c.site) << c.folder;

    // The same folder named for another add-in is not that add-in's.
    state().folders.gMaintenanceDataPath = other.string();
    EXPECT_FALSE(IsSiteFolderOf(SiblingLinkFile::Tasks, inventory.string()));
    EXPECT_TRUE(IsSiteFolderOf(SiblingLinkFile::ClosedWorkOrders, other.string()));
    // Without the add-in, no folder is its.
    EXPECT_FALSE(IsSiteFolderOf(SiblingLinkFile::PasswordStore, inventory.string()));
}

// An entry names its file by name; a name of another spelling, or a path,
// names none.
TEST_F(SiblingLinkFilesTest, EachFileIsNamedByItsOwnNameOnly)
{
    for (const SiblingLinkFile file : kSiblingLinkFiles)
        EXPECT_EQ(LinkFileNamed(FileNameOf(file)), file);
    for (const char* name : { "gtolv.mdb", "GTOLV.MDB ", "../GTOLV.MDB", "gMatrix.mdb", "" })
        EXPECT_FALSE(LinkFileNamed(name)) << name;
    EXPECT_EQ(SitePathOf(SiblingLinkFile::Inventory), inventory.string() + "\\GTOLV.MDB");
    EXPECT_EQ(SitePathOf(SiblingLinkFile::Tasks), "");
}

}
}
