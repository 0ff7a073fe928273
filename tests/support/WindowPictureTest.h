#pragma once

// The offscreen Qt set-up that every test of window pictures shares: one
// application for the program, a program folder holding the windows'
// pictures, a Qt driver over the forms, and everything put back afterwards.

#include <gtest/gtest.h>

#include "support/WindowPictures.h"

#include <QApplication>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/PathResolver.h"
#include "qtview/ControlView.h"
#include "qtview/FormWindow.h"
#include "qtview/OffscreenApplication.h"
#include "qtview/QtDriver.h"
#include "services/SharedState.h"
#include "support/TemporarySite.h"

namespace keldor::testing {

using qtview::offscreen_application;

// Where a picture named NAME is saved for a person to look at.
inline std::string picture_file(const std::string& name)
{
    return std::string(KELDOR_SCREENSHOT_DIR) + "/" + name + ".png";
}

// Copies the PNG pictures of FOLDERS into PROGRAM/pictures, where the
// windows look for them.
inline void copy_pictures(std::initializer_list<const char*> folders, const std::filesystem::path& program)
{
    namespace fs = std::filesystem;
    fs::create_directories(program / "pictures");
    for (const char* folder : folders)
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".png")
                fs::copy_file(entry.path(), program / "pictures" / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
}

// A program folder holding every picture the program installs beside itself
// (INSTALLED: the build's copy of them), so that the windows, and the main
// window whose logo and fade strip the others copy in, draw the pictures a
// user sees. Removed with the test.
class ProgramWithPictures {
public:
    explicit ProgramWithPictures(const char* installed) { copy_pictures({ installed }, program()); }
    std::filesystem::path program() const { return m_site.root() / "program"; }

private:
    test_support::TemporarySite m_site { "program-pictures" };
};

// Expects every button a shown window draws to show a caption or a picture:
// a graphical button whose picture did not load is a blank box to a user.
inline void expect_buttons_show_caption_or_picture(qtview::QtDriver& driver, forms::Form& form)
{
    qtview::FormWindow* window = driver.window_of(form);
    ASSERT_NE(window, nullptr) << form.name() << " is not shown";
    for (forms::Control* control : form.controls()) {
        const auto* button = dynamic_cast<const forms::CommandButton*>(control);
        if (!button)
            continue;
        qtview::ControlView* view = window->view_of(*control);
        if (!view || !view->widget() || !view->widget()->isVisibleTo(window))
            continue; // hidden: nothing to see
        const QWidget* widget = view->widget();
        const QRect drawn(widget->mapTo(window->client_area(), QPoint(0, 0)), widget->size());
        if (!window->client_area()->rect().intersects(drawn))
            continue; // wholly outside on purpose: only its key reaches it
        EXPECT_FALSE(button->caption().empty() && button->picture().empty())
            << form.name() << "." << control->name() << " shows neither a caption nor a picture";
    }
}

// Expects each of BOXES (a header's logo, title and fade strip) to show a
// picture: one that did not reach it leaves a blank box or a bare band.
inline void expect_pictures_shown(std::initializer_list<const forms::PictureBox*> boxes)
{
    for (const forms::PictureBox* box : boxes)
        EXPECT_FALSE(box->picture().empty()) << box->form().name() << "." << box->name() << " shows no picture";
}

// The forms drawn by Qt, offscreen, with the program folder PROGRAM (kept as
// it is when empty) and, when given, a screen of that many twips per pixel;
// on the way out every window is dropped and the folder and screen are put
// back. For fixtures that already derive from a fixture of their own.
class OffscreenWindows {
public:
    explicit OffscreenWindows(const std::string& program = {}, std::optional<int> twips_per_pixel = {})
        : m_appPath(vb::app_path())
        , m_twipsPerPixel(twips_per_pixel)
    {
        offscreen_application();
        if (!program.empty())
            vb::set_app_path(program);
        m_driver = std::make_unique<qtview::QtDriver>();
        if (m_twipsPerPixel)
            forms::screen().override_twips_per_pixel(*m_twipsPerPixel);
    }
    ~OffscreenWindows()
    {
        m_driver->drop_all_windows();
        forms::reset_windows();
        m_driver.reset();
        if (m_twipsPerPixel)
            forms::screen().clear_override();
        vb::set_app_path(m_appPath);
        settle(); // what the dropped windows left to delete
    }
    OffscreenWindows(const OffscreenWindows&) = delete;
    OffscreenWindows& operator=(const OffscreenWindows&) = delete;

    qtview::QtDriver& driver() { return *m_driver; }

    // Saves the picture of a shown window as NAME.png and answers how many
    // colours it has.
    int save(forms::Form& form, const std::string& name)
    {
        return save_window_picture(*m_driver, form, picture_file(name));
    }

    // Shows the window, saves its picture, hides it again and answers how
    // many colours it has.
    int shoot(forms::Form& form, const std::string& name)
    {
        form.show();
        const int colours = save(form, name);
        form.hide();
        return colours;
    }

    // As shoot, and expects every button the window shows to show a caption
    // or a picture.
    int shoot_checking_buttons(forms::Form& form, const std::string& name)
    {
        form.show();
        const int colours = save(form, name);
        expect_buttons_show_caption_or_picture(*m_driver, form);
        form.hide();
        return colours;
    }

    // Shows the window and saves its picture, leaving it shown for what the
    // test does next; answers how many colours it has.
    int show_and_save(forms::Form& form, const std::string& name)
    {
        form.show();
        return save(form, name);
    }

    // The picture of a shown window as it stands, saved as NAME.png, for
    // tests that compare one state of a window with another.
    QImage grab(forms::Form& form, const std::string& name)
    {
        settle();
        QImage shot = m_driver->window_of(form)->grab().toImage();
        const std::string file = picture_file(name);
        EXPECT_TRUE(shot.save(QString::fromStdString(file))) << file;
        return shot;
    }

private:
    std::string m_appPath;
    std::optional<int> m_twipsPerPixel;
    std::unique_ptr<qtview::QtDriver> m_driver;
};

// A test of window pictures on a fresh program state without a site: its
// data folder does not exist, so lists stay empty unless the test fills
// them. Subclasses connect their subsystem in their own constructor.
class WindowPictureTest : public ::testing::Test {
protected:
    explicit WindowPictureTest(const std::string& program = {}, std::optional<int> twips_per_pixel = {})
        : m_fresh()
        , m_windows(program, twips_per_pixel)
    {
    }

    qtview::QtDriver& driver() { return m_windows.driver(); }
    int save(forms::Form& form, const std::string& name) { return m_windows.save(form, name); }
    int shoot(forms::Form& form, const std::string& name) { return m_windows.shoot(form, name); }
    int shoot_checking_buttons(forms::Form& form, const std::string& name)
    {
        return m_windows.shoot_checking_buttons(form, name);
    }
    int show_and_save(forms::Form& form, const std::string& name) { return m_windows.show_and_save(form, name); }
    QImage grab(forms::Form& form, const std::string& name) { return m_windows.grab(form, name); }

private:
    // Resets the program state before the windows are made and after they
    // are dropped.
    struct FreshState {
        FreshState()
        {
            services::reset_state();
            services::state().data.gDataPath = "/nonexistent-site";
        }
        ~FreshState() { services::reset_state(); }
    };
    FreshState m_fresh;
    OffscreenWindows m_windows;
};

// A window picture test run at each screen scale of its parameter (twips
// per pixel); picture names carry the scale.
class ScaledWindowPictureTest : public WindowPictureTest, public ::testing::WithParamInterface<int> {
protected:
    explicit ScaledWindowPictureTest(const std::string& program = {})
        : WindowPictureTest(program, GetParam())
    {
    }

    // NAME with the scale: "name-15tpp", or "name-15" with an empty UNIT.
    static std::string scaled(const std::string& name, const std::string& unit = "tpp")
    {
        return name + "-" + std::to_string(GetParam()) + unit;
    }
};

// A scaled window picture test whose windows find every picture the program
// installs in their program folder (INSTALLED: the build's copy of them).
class ScaledProgramPictureTest : private ProgramWithPictures, public ScaledWindowPictureTest {
protected:
    explicit ScaledProgramPictureTest(const char* installed)
        : ProgramWithPictures(installed)
        , ScaledWindowPictureTest(program().string())
    {
    }
};

}
