// Renders the lookup table editor with Qt, offscreen, browsing and with its
// add panel open, at 15 and at 12 twips per pixel, and saves the pictures for
// a person to look at.

#include "lookups/ConnectLookups.h"
#include "lookups/frmLookup.h"

#include "mainwindow/layout/frmMain.h"
#include "services/SharedState.h"
#include "platform/forms/RowSource.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/PathResolver.h"
#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace lookups {
namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "lookups_screenshots";
    static char* argv[] = { name, nullptr };
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// A currency table, as its saved query lists it.
struct Currencies : forms::RowSource {
    std::vector<std::string> field_names() const override { return { "CurrType" }; }
    std::vector<std::vector<vb::Variant>> rows() const override
    {
        return { { "CAD" }, { "EUR" }, { "GBP" }, { "JPY" }, { "USD" } };
    }
};

class LookupScreenshotTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        application();
        m_driver = std::make_unique<qtview::QtDriver>();
        forms::screen().override_twips_per_pixel(GetParam());
        services::reset_state();
        services::state().account.gAccessLevel = "2";
        services::state().settings.gSettingsLoaded = true;
        // A program folder with the main window's pictures and the editor's.
        m_program = std::filesystem::temp_directory_path() / ("keldor-lookup-shots-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_program / "pictures");
        for (const char* folder : { KELDOR_MAIN_PICTURES, KELDOR_LOOKUP_PICTURES })
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (entry.path().extension() == ".png")
                    std::filesystem::copy_file(entry.path(), m_program / "pictures" / entry.path().filename(),
                        std::filesystem::copy_options::overwrite_existing);
        m_appPath = vb::app_path();
        vb::set_app_path(m_program.string());
        forms::set_row_source_opener([](const forms::RowSourceRequest&) { return std::make_unique<Currencies>(); });
        ConnectLookups();
    }
    void TearDown() override
    {
        m_driver->drop_all_windows();
        forms::reset_windows();
        m_driver.reset();
        forms::set_row_source_opener(nullptr);
        forms::screen().clear_override();
        vb::set_app_path(m_appPath);
        services::reset_state();
        std::error_code ignored;
        std::filesystem::remove_all(m_program, ignored);
        settle();
    }

    QImage shoot(frmLookup& w, const std::string& name)
    {
        settle();
        QImage shot = m_driver->window_of(w)->grab().toImage();
        const std::string file
            = std::string(KELDOR_SCREENSHOT_DIR) + "/" + name + "-" + std::to_string(GetParam()) + "tpp.png";
        EXPECT_TRUE(shot.save(QString::fromStdString(file))) << file;
        return shot;
    }

    static int distinct_colours(const QImage& image)
    {
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        return static_cast<int>(colours.size());
    }

    std::unique_ptr<qtview::QtDriver> m_driver;
    std::string m_appPath;
    std::filesystem::path m_program;
};

TEST_P(LookupScreenshotTest, BrowsingAndAdding)
{
    mainwindow::main_window(); // the editor borrows its band and logo
    auto& w = forms::instance<frmLookup>();
    w.Data1.set_record_source("qryCurr");
    w.Data1.refresh();
    w.Label2.set_caption("Enter a new Currency:");
    w.MSFlexGrid1.set_col_width(0, 8500);
    w.show();
    ASSERT_NE(m_driver->window_of(w), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_driver->window_of(w)));
    EXPECT_EQ(w.Label20.caption(), "5");
    if (GetParam() == 12) {
        EXPECT_EQ(w.Picture1.left(), w.width() - w.Picture1.width() - 190);
        EXPECT_EQ(w.Picture1.top(), 360);
    }

    const QImage browsing = shoot(w, "lookup-browsing");
    EXPECT_GT(distinct_colours(browsing), 20) << "the window looks blank";

    w.Command14.user_click();
    w.type_text("chf");
    const QImage adding = shoot(w, "lookup-adding");
    EXPECT_NE(browsing, adding);
}

INSTANTIATE_TEST_SUITE_P(Screens, LookupScreenshotTest, ::testing::Values(15, 12));

}
}
