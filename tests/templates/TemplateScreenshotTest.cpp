// Renders the template window read-only, in view and in edit mode, and its
// copy window, with Qt, offscreen, at 15 and at 12 twips per pixel, and saves
// the pictures for a person to look at.

#include "templates/ConnectTemplates.h"
#include "templates/TemplateWindow.h"
#include "templates/frmTempClip.h"
#include "templates/frmTemplate.h"

#include "mainwindow/layout/frmMain.h"
#include "services/SharedState.h"
#include "services/windows/WindowDesign.h"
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

namespace templates {
namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "templates_screenshots";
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

class TemplateScreenshotTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        application();
        m_driver = std::make_unique<qtview::QtDriver>();
        forms::screen().override_twips_per_pixel(GetParam());
        services::reset_state();
        services::state().account.gAccessLevel = "2";
        services::state().settings.gSettingsLoaded = true;
        m_program = std::filesystem::temp_directory_path() / ("keldor-template-shots-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_program / "pictures");
        for (const char* folder : { KELDOR_MAIN_PICTURES, KELDOR_TEMPLATE_PICTURES })
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (entry.path().extension() == ".png")
                    std::filesystem::copy_file(entry.path(), m_program / "pictures" / entry.path().filename(),
                        std::filesystem::copy_options::overwrite_existing);
        m_appPath = vb::app_path();
        vb::set_app_path(m_program.string());
        ConnectTemplates();
    }
    void TearDown() override
    {
        m_driver->drop_all_windows();
        forms::reset_windows();
        m_driver.reset();
        forms::screen().clear_override();
        vb::set_app_path(m_appPath);
        services::reset_state();
        std::error_code ignored;
        std::filesystem::remove_all(m_program, ignored);
        settle();
    }

    QImage shoot(forms::Form& w, const std::string& name)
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

    // The window as its loader leaves it, without a database.
    static frmTemplate& filled_window()
    {
        frmTemplate& w = forms::instance<frmTemplate>();
        const char* titles[] = { "VOLTAGE", "PHASE", "FREQUENCY", "MOTOR SIZE", "", "COLOUR" };
        const char* values[] = { "230", "3", "50 HZ", "7.5 KW", "ORPHAN", "RAL 5010" };
        for (int row = 1; row <= 6; ++row) {
            w.TitleBox(row).set_text(titles[row - 1], forms::FireEvents::No);
            w.ValueBox(row).set_text(values[row - 1], forms::FireEvents::No);
        }
        w.Picture1.set_picture(mainwindow::main_window().Picture1.picture());
        return w;
    }

    std::unique_ptr<qtview::QtDriver> m_driver;
    std::string m_appPath;
    std::filesystem::path m_program;
};

TEST_P(TemplateScreenshotTest, ReadOnlyViewEditAndCopy)
{
    mainwindow::main_window(); // the windows borrow its band and logo
    frmTemplate& w = filled_window();
    for (auto* b : { &w.Command1, &w.Command2, &w.Command3, &w.Command4, &w.Command5 })
        b->set_visible(false);
    w.Command31.set_left(w.Command4.left());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_driver->window_of(w)));
    const QImage readOnly = shoot(w, "template-readonly");
    EXPECT_GT(distinct_colours(readOnly), 20) << "the window looks blank";
    w.unload();

    frmTemplate& v = filled_window();
    SetTemplateViewMode();
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_driver->window_of(v)));
    const QImage view = shoot(v, "template-view");
    EXPECT_NE(view, readOnly);

    BeginTemplateEdit();
    const QImage edit = shoot(v, "template-edit");
    EXPECT_NE(edit, view);

    SetTemplateViewMode();
    auto& c = forms::instance<frmTempClip>();
    c.Picture1.set_picture(v.Picture1.picture());
    for (int row = 1; row <= kTemplateRows; ++row) {
        c.FieldBox(row).set_caption(v.TitleBox(row).text());
        if (v.TitleBox(row).text().empty()) {
            c.FieldBox(row).set_value(0, forms::FireEvents::No);
            c.FieldBox(row).set_enabled(false);
        }
    }
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_driver->window_of(c)));
    const QImage copy = shoot(c, "tempclip");
    EXPECT_GT(distinct_colours(copy), 20) << "the window looks blank";
}

INSTANTIATE_TEST_SUITE_P(Screens, TemplateScreenshotTest, ::testing::Values(15, 12));

}
}
