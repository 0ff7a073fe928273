#include "items/ItemImage.h"

#include "ItemToolsFixture.h"
#include "items/EquipRecord.h"
#include "items/LoadSelectedItem.h"
#include "services/ImageServices.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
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

TEST_F(ItemImageTest, AChosenFileIsKeptUpperCasedWithItsNetworkName)
{
    const UncLookup shares = [](const std::string& drive) -> std::string {
        if (drive == "X:")
            return "\\\\Server\\Share";
        if (drive == "Z:")
            vb::raise(5, "Invalid procedure call or argument");
        return "~";
    };
    const std::vector<std::pair<std::string, std::string>> cases {
        { "x:\\Pics\\Pump 1.jpg", "\\\\Server\\Share\\PICS\\PUMP 1.JPG" }, // the share keeps its case
        { "C:\\Pics\\Pump 1.jpg", "C:\\PICS\\PUMP 1.JPG" },
        { "Z:\\Pics\\Pump 1.jpg", "Z:\\PICS\\PUMP 1.JPG" },                 // a failed look-up: no share
        { "\\\\srv\\pics\\a.jpg", "\\\\SRV\\PICS\\A.JPG" },
        { "/home/bob/Pics/O'Neil.png", "/HOME/BOB/PICS/O'NEIL.PNG" },      // SAVE refuses the apostrophe later
    };
    for (const auto& [chosen, path] : cases)
        EXPECT_EQ(ImagePathFor(chosen, shares), path) << chosen;
}

TEST_F(ItemImageTest, ABrowsedImageStoredUpperCasedIsFoundOnACaseSensitiveFileSystem)
{
    item_with_image("");
    const std::string file = picture_file("Pics/Pump 1.gif", 40, 30);
    driver.choose_file(file);
    f.Command42.fire_click();
    const std::string path = f.Text19.text();
    EXPECT_EQ(path, vb::UCase(file));
    ASSERT_FALSE(std::filesystem::exists(path)); // the upper-cased path is not there as written
    EXPECT_EQ(edit_state().gImagePath, ""); // BROWSE changes only the field

    execute("UPDATE Equip SET Image = ? WHERE e_ID = 'PUMP-1'", { path });
    LoadSelectedItem();
    EXPECT_EQ(edit_state().gImagePath, path);
    EXPECT_EQ(f.Image3.picture().path(), file);
    EXPECT_EQ(f.Image3.picture().width_px(), 40);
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
