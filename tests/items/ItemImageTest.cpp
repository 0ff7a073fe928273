#include "items/ItemImage.h"

#include "ItemToolsFixture.h"
#include "items/EquipRecord.h"
#include "items/LoadSelectedItem.h"
#include "services/ImageServices.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace items {
namespace {

class ItemImageTest : public testing::ItemToolsFixture {
protected:
    ItemImageTest() { m_metrics = forms::frame_metrics(); }
    ~ItemImageTest() override { forms::set_frame_metrics(m_metrics); }

    void item_with_image(const std::string& image)
    {
        insert({ { "e_ID", "PUMP-1" }, { "e_Desc", "MAIN PUMP" }, { "e_Cat", "GENERAL" }, { "Image", image } });
        start_up();
    }

    // A picture file of that size in pixels, in a folder of the site.
    std::string picture_file(const std::string& relative, int width, int height)
    {
        const auto path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        const unsigned char header[] = { 'G', 'I', 'F', '8', '9', 'a', static_cast<unsigned char>(width & 0xFF),
            static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(height & 0xFF),
            static_cast<unsigned char>(height >> 8), 0, 0, 0 };
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        return path.string();
    }

    // Clicks the thumbnail; the picture the zoom service was asked to show.
    std::optional<forms::Picture> zoom()
    {
        std::optional<forms::Picture> seen;
        services::image_services().ShowImageZoom = [&](const forms::Picture& picture) { seen = picture; };
        f.Image3.fire_click();
        services::image_services().ShowImageZoom = [](const forms::Picture&) {};
        return seen;
    }

private:
    forms::FrameMetrics m_metrics;
};

TEST_F(ItemImageTest, ZoomWithoutASelectedItemDoesNothing)
{
    start_up(); // no items: nothing selected
    EXPECT_FALSE(zoom());
}

TEST_F(ItemImageTest, TheThumbnailZoomsItsPictureOrThePlaceholder)
{
    item_with_image("");
    EXPECT_EQ(zoom(), f.Image1.picture()); // no image: the placeholder
    const forms::Picture picture("pump.gif", 300, 200);
    f.Image3.set_picture(picture);
    EXPECT_EQ(zoom(), picture);
}

TEST_F(ItemImageTest, DeleteForgetsThePathButStoresNothing)
{
    item_with_image("/PICS/PUMP.GIF");
    const forms::Picture thumbnail = f.Image3.picture();
    ASSERT_EQ(edit_state().gImagePath, "/PICS/PUMP.GIF");
    f.Command40.fire_click();
    EXPECT_EQ(f.Text19.text(), " [ No Image Assigned ]");
    EXPECT_EQ(edit_state().gImagePath, "");
    EXPECT_EQ(f.Image3.picture(), thumbnail);
    EXPECT_EQ(stored("PUMP-1", "Image"), "/PICS/PUMP.GIF");
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ItemImageTest, CancellingTheDialogKeepsTheField)
{
    item_with_image("");
    for (const std::string& before : { std::string(kNoImageAssigned), std::string("/pics/old pump.gif") }) {
        f.Text19.set_text(before, forms::FireEvents::No);
        driver.cancel_file_dialog();
        f.Command42.fire_click();
        EXPECT_EQ(f.Text19.text(), before);
        const auto& request = driver.file_dialogs().back();
        EXPECT_EQ(request.kind, forms::FileDialogKind::Open);
        EXPECT_EQ(request.title, "Select Image File:");
        EXPECT_EQ(request.filter, "IMAGE FILES");
        EXPECT_EQ(request.file_name, "*.BMP;*.JPG;*.PSD;*.TGA;*.GIF;*.TIF;*.PCX;*.MIC;*.SWF;*.PDF");
        EXPECT_EQ(request.init_dir, before);
    }
}

// A chosen file keeps its own spelling: in capitals it would name another
// file, or several, on a disk that tells case apart.
TEST_F(ItemImageTest, AChosenFileKeepsItsSpellingWithItsNetworkName)
{
    const UncLookup shares = [](const std::string& drive) -> std::string {
        if (drive == "X:")
            return "\\\\Server\\Share";
        if (drive == "Z:")
            vb::raise(5, "Invalid procedure call or argument");
        return "~";
    };
    const std::vector<std::pair<std::string, std::string>> cases {
        { "x:\\Pics\\Pump 1.jpg", "\\\\Server\\Share\\Pics\\Pump 1.jpg" }, // the share keeps its case
        { "C:\\Pics\\Pump 1.jpg", "C:\\Pics\\Pump 1.jpg" },
        { "Z:\\Pics\\Pump 1.jpg", "Z:\\Pics\\Pump 1.jpg" },                 // a failed look-up: no share
        { "\\\\srv\\pics\\a.jpg", "\\\\srv\\pics\\a.jpg" },
        { "/home/bob/Pics/O'Neil.png", "/home/bob/Pics/O'Neil.png" },      // SAVE refuses the apostrophe later
    };
    for (const auto& [chosen, path] : cases)
        EXPECT_EQ(ImagePathFor(chosen, shares), path) << chosen;
}

// Beside a twin whose name differs only in case, the chosen picture is
// stored as chosen and shown from that very file.
TEST_F(ItemImageTest, ABrowsedImageIsStoredAsChosenAndShownFromThatFile)
{
    item_with_image("");
    const std::string file = picture_file("Pics/Pump 1.gif", 40, 30);
    picture_file("Pics/PUMP 1.GIF", 80, 60);
    select("PUMP-1");
    f.Command4.fire_click(); // EDIT
    driver.choose_file(file);
    f.Command42.fire_click();
    EXPECT_EQ(f.Text19.text(), file);
    EXPECT_EQ(edit_state().gImagePath, ""); // BROWSE changes only the field

    f.Command26.fire_click(); // SAVE
    EXPECT_EQ(stored("PUMP-1", "Image"), file);
    LoadSelectedItem();
    EXPECT_EQ(edit_state().gImagePath, file);
    EXPECT_EQ(f.Image3.picture().path(), file);
    EXPECT_EQ(f.Image3.picture().width_px(), 40);
}

// Older paths were stored in capitals: one that fits a single file still
// shows it; one that fits two shows the camera and says which path it is,
// unless the item is selected quietly.
TEST_F(ItemImageTest, AnOlderPathInCapitalsShowsItsOneFileAndNeverPicksBetweenTwo)
{
    const std::string single = picture_file("One/pump.gif", 40, 30);
    picture_file("Twins/Pump.gif", 40, 30);
    picture_file("Twins/PUMP.GIF", 80, 60);
    const std::string twins = vb::UCase((root / "Twins/Pump.gif").string());
    insert({ { "e_ID", "ONE" }, { "e_Cat", "GENERAL" }, { "Image", vb::UCase(single) } });
    insert({ { "e_ID", "TWO" }, { "e_Cat", "GENERAL" }, { "Image", twins } });
    start_up();

    select("ONE");
    EXPECT_EQ(f.Image3.picture().path(), single);
    EXPECT_TRUE(driver.boxes().empty());

    select("TWO");
    EXPECT_EQ(f.Text19.text(), twins);
    EXPECT_EQ(edit_state().gImagePath, twins);
    EXPECT_EQ(f.Image3.picture(), f.Image2.picture());
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Ambiguous Path");
    EXPECT_EQ(driver.last_box().text, vb::ambiguous_path_text({ twins }));

    driver.clear_boxes();
    edit_state().gQuietSelect = 1;
    select("ONE");
    select("TWO");
    edit_state().gQuietSelect = 0;
    EXPECT_EQ(f.Image3.picture(), f.Image2.picture());
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ItemImageTest, AnUnreadablePictureLeavesTheCameraPlaceholder)
{
    const std::string broken = (root / "Pics" / "Broken.gif").string();
    std::filesystem::create_directories(root / "Pics");
    std::ofstream(broken) << "not a picture";
    item_with_image(vb::UCase(broken));
    EXPECT_EQ(f.Text19.text(), vb::UCase(broken));
    EXPECT_EQ(f.Image3.picture(), f.Image2.picture());
}

}
}
