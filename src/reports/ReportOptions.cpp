/*
 * Keeps the choice between the standard report header and an own image, and moves it between
 * database, shared state and window. LoadReportOptions reads eSecurity into the shared admin
 * state, and the window's load handler fills its controls from that state, so the settings have to
 * be loaded before the window can show them. Saving runs the other way: the database is written
 * first and the shared state follows only after success, so a failed update leaves the setting in
 * effect as it was. Interface steps are guarded one by one, so that a failing step does not hold
 * up the next.
 */
#include "reports/ReportOptions.h"

#include "reports/frmReports.h"

#include "mainwindow/layout/Rights.h"
#include "services/AmbiguousPaths.h"
#include "services/Databases.h"
#include "services/DataLocations.h"
#include "services/ImageServices.h"
#include "services/SharedState.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "platform/win/WindowsServices.h"

namespace reports {

namespace {

using vb::skip_on_error;

// Used twice: as the dialog's starting file name, and afterwards to recognise a dialog left
// without a choice. It has to stay in capitals, because it is compared with an upper-cased name.
constexpr const char* kImagePattern = "*.BMP;*.JPG;*.GIF";

// Browsing and viewing apply to an own image only, so both buttons follow the option.
void set_header_buttons(frmReports& f, bool own)
{
    skip_on_error([&] { f.Command1.set_enabled(own); });
    skip_on_error([&] { f.Command2.set_enabled(own); });
}

void load_window(frmReports& f)
{
    skip_on_error([&] { f.picFade.set_picture(design::MainFade()); });
    design::load_pictures({ { f.Picture4, "reports-options-title.png" }, { f.Image1, "reports-standard-header.png" },
        { f.Command1, "reports-browse.png" }, { f.Command2, "reports-view.png" },
        { f.Command16, "reports-save.png" }, { f.Command15, "reports-close.png" } });
    if (design::LargeFonts())
        skip_on_error([&] { f.Picture4.move(f.width() - f.Picture4.width() - 190, 360); });
    const auto& admin = services::state().admin;
    // Set without events, so the option's click handler does not run; the buttons are therefore
    // set by hand just below.
    skip_on_error([&] {
        (admin.gUseOwnHeader ? f.Option2 : f.Option1).set_value(true, forms::FireEvents::No);
    });
    set_header_buttons(f, admin.gUseOwnHeader);
    skip_on_error([&] { f.Text1.set_text(admin.gHeaderImagePath, forms::FireEvents::Yes); });
}

// Compares the last four characters in capitals: "logo.jpg" gives ".JPG" and passes, "logo.jpeg"
// gives "JPEG" and is refused.
bool accepted_ending(const std::string& name)
{
    const std::string ending = vb::UCase(vb::Right(name, 4));
    return ending == ".GIF" || ending == ".JPG" || ending == ".BMP";
}

// The zoom window is reached through a slot that may be empty; in that case the click does
// nothing.
void view_picture(const forms::Picture& picture)
{
    if (const auto& zoom = services::image_services().ShowImageZoom)
        skip_on_error([&] { zoom(picture); });
}

}

// Val gives 0 for text without a leading number, so an empty type falls back to the standard
// header, while "1" and "1x" both mean the own one. Null has to be ruled out by the caller.
bool MeansOwnHeader(const std::string& repType) { return vb::Val(repType) == 1; }

void LoadReportOptions()
{
    // Both values are collected in locals first. If the second query fails for good, the type
    // already read is dropped too, and the shared state never holds a new type with an old path.
    bool own = false;
    std::string path;
    const bool read = vb::RetryLoop({ "KD316", "Retrieval Error", "Could not retrieve data from database." },
        [&](vb::Attempt& attempt) {
            dao::Database db = services::OpenSettingsDb(attempt);
            auto types = db.OpenRecordset("SELECT RepType from eSecurity");
            const vb::Variant type = types["RepType"];
            own = !type.is_null() && MeansOwnHeader(vb::text_of(type));
            types.Close();
            auto headers = db.OpenRecordset("SELECT RepHeader from eSecurity");
            const vb::Variant header = headers["RepHeader"];
            path = header.is_null() ? "" : vb::text_of(header);
            headers.Close();
        });
    if (!read)
        return;
    auto& admin = services::state().admin;
    admin.gUseOwnHeader = own;
    admin.gHeaderImagePath = path;
}

void ShowReportingOptions()
{
    // The administration window is the only way in; refuse anyone else.
    if (mainwindow::EffectiveAccessLevel(mainwindow::RightsInputs::current()) != "2") {
        // A window still loaded from earlier is taken away as well, not just left unopened.
        if (forms::is_loaded<frmReports>())
            forms::instance<frmReports>().unload();
        return;
    }
    auto& f = forms::instance<frmReports>();
    // The logo has to be set before the modal show, which returns only when the window is closed.
    skip_on_error([&] { f.Picture1.set_picture(design::MainLogo()); });
    skip_on_error([&] { f.show(forms::Modal::Yes); });
}

void BrowseHeaderImage(frmReports& f)
{
    skip_on_error([&] { f.CD1.set_file_name(kImagePattern); });
    skip_on_error([&] { f.CD1.set_filter("IMAGE FILES"); });
    skip_on_error([&] { f.CD1.set_dialog_title("Select Image File:"); });
    skip_on_error([&] { f.CD1.set_init_dir(services::ProgramFolder()); });
    skip_on_error([&] { f.CD1.show_open(); });
    const std::string name = f.CD1.file_name();
    const std::string trimmed = vb::Trim(name);
    if (!trimmed.empty() && !accepted_ending(name)) {
        forms::MsgBox("Invalid image format selected.", forms::vbCritical | forms::vbOKOnly, "Invalid Selection");
        return;
    }
    // An untouched dialog still holds the pattern. That ends in ".GIF", so it passed the ending
    // test above without a message and leaves quietly here.
    if (vb::UCase(trimmed) == kImagePattern || trimmed.empty())
        return; // cancelled
    // The file keeps its own spelling: in capitals it would name another
    // file, or several, on a disk that tells case apart.
    std::string path = name;
    // Swaps a drive for its network share: if H: stands for \\server\share, "H:\logo.jpg" becomes
    // "\\server\share\logo.jpg". A "~" or an error leaves the path as chosen. The ending test has
    // already ensured at least four characters, so both substr calls stay in range.
    skip_on_error([&] {
        const std::string share = win::GetUncPath(trimmed.substr(0, 2));
        if (share != "~")
            path = share + trimmed.substr(2);
    });
    // Only the box changes here; nothing is stored until the options are saved.
    skip_on_error([&] { f.Text1.set_text(path, forms::FireEvents::Yes); });
}

void ViewOwnHeader(frmReports& f)
{
    const std::string path = f.Text1.text();
    if (vb::Trim(path).empty())
        return;
    if (services::TellIfAmbiguous(path))
        return;
    // If loading fails, this empty picture is what goes on to the zoom window.
    forms::Picture picture;
    skip_on_error([&] { picture = forms::load_picture(path); });
    view_picture(picture);
}

void SaveReportOptions(frmReports& f)
{
    const bool own = f.Option2.value();
    // Only the own header needs a path; the standard one can be saved with an empty box.
    if (own && vb::Trim(f.Text1.text()).empty()) {
        forms::MsgBox("Your selected header image is blank. Please select an image.",
            forms::vbExclamation | forms::vbOKOnly, "Missing Field");
        skip_on_error([&] { f.Command1.set_focus(); });
        return;
    }
    // Bound values: a path with an apostrophe is stored as chosen.
    const std::string type = own ? "1" : "0";
    // The standard header stores a single space, which replaces any path saved earlier. The same
    // space goes into the shared state and later into Text1, where the Trim tests count it as
    // blank.
    const std::string header = own ? vb::Trim(f.Text1.text()) : " ";
    const bool saved = vb::RetryLoop({ "KD142", "Update Error", "Could not update database." },
        [&](vb::Attempt& attempt) {
            dao::Database db = services::OpenSettingsDb(attempt, dao::AttemptWork::Writes);
            db.Execute("Update eSecurity SET RepType = ?, RepHeader = ?", dao::dbFailOnError, { type, header });
            // An update that matches no row is not an error in itself. Raising one here sends it
            // down the same failure path as a database error, so it cannot pass for a saved
            // setting.
            if (db.RecordsAffected() == 0)
                vb::raise(3021, "The security settings row is missing.", "Keldor");
        });
    if (!saved)
        return;
    if (!services::state().keys.gBypassConfirm)
        forms::MsgBox("Reporting options successfully saved.", forms::vbInformation | forms::vbOKOnly, "Success");
    auto& admin = services::state().admin;
    admin.gUseOwnHeader = own;
    admin.gHeaderImagePath = header;
    skip_on_error([&] { f.unload(); });
}

frmReports::frmReports()
    // The height holds the client area the design lays out, down to the
    // buttons at the bottom, and the window frame on top of it.
    : Form({ .name = "frmReports", .caption = "Reporting Options", .width = 6150, .height = 7215,
          .border_style = forms::vbFixedDialog, .control_box = false,
          .min_button = false, .max_button = false, .show_in_taskbar = false,
          .back_color = design::kGrey, .start_up_position = design::kCentreOwner })
{
    // The option clicks change nothing but the buttons, so closing with Command15 drops every
    // unsaved choice.
    on_load = [this] { load_window(*this); };
    Option1.on_click = [this] { set_header_buttons(*this, false); };
    Option2.on_click = [this] { set_header_buttons(*this, true); };
    Command1.on_click = [this] { BrowseHeaderImage(*this); };
    Command2.on_click = [this] { ViewOwnHeader(*this); };
    Image1.on_click = [this] { view_picture(Image1.picture()); };
    Command16.on_click = [this] { SaveReportOptions(*this); };
    Command15.on_click = [this] { skip_on_error([this] { unload(); }); };
}

}
