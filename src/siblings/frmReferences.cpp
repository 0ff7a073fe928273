/*
 * Builds the connectivity window, a grid of three rows and two columns with one frame per sibling,
 * and fills it on load. The load first fetches the pictures, then has LocateAddIns refresh the
 * folders in the shared state, and last has show_detection turn each folder into a ticked box, a
 * status line and a sentence. The window never talks to an add-in itself: the stored folders are
 * the only link between detection and display. The small design functions keep the frames alike.
 */
#include "siblings/frmReferences.h"

#include "services/SharedState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Screen.h"
#include "platform/vb/Error.h"
#include "services/windows/WindowDesign.h"
#include "platform/vb/Strings.h"
#include "siblings/LocateAddIns.h"

#include <string>

namespace siblings {

namespace {

constexpr forms::Color kGrey = forms::rgb(224, 224, 224);
constexpr forms::Color kDarkBlue = forms::rgb(0, 0, 128);
constexpr forms::Color kGreen = forms::rgb(0, 128, 0);
const forms::Font kFrameFont { .name = "Arial", .size = 8.25f, .bold = true };
const forms::Font kStatusFont { .name = "Arial", .size = 9.0f, .bold = true };
const forms::Font kSentenceFont { .name = "Arial", .size = 8.25f };

// The columns fit a frame width of 4875: the left one ends at 120 + 4875 = 4995, the right one at
// 5100 + 4875 = 9975, just inside the client width of 9990.
constexpr forms::Twips kLeftColumn = 120;
constexpr forms::Twips kRightColumn = 5100;
// Rows are 1440 apart for frames 1335 high, a gap of 105. The last row ends at 4080 + 1335 = 5415,
// above the close button at 5640.
constexpr forms::Twips kRows[] = { 1200, 2640, 4080 };

// No container is named, so a frame sits on the window itself; the panel inside it is what carries
// the controls.
forms::Design frame(const char* name, forms::Twips left, forms::Twips top, const char* caption)
{
    return { .name = name, .left = left, .top = top, .width = 4875, .height = 1335, .caption = caption,
        .back_color = kGrey, .fore_color = kDarkBlue, .font = kFrameFont };
}

// The disabled panel that holds a frame's check box and texts.
forms::Design panel(const char* name, forms::Frame& frame)
{
    // Positions count from the container. The panel ends at 120 + 4515 = 4635 across and 240 + 975
    // = 1215 down, inside the frame's 4875 by 1335.
    return { .name = name, .container = &frame, .left = 120, .top = 240, .width = 4515, .height = 975,
        .enabled = false, .back_color = kGrey, .border_style = 0 };
}

// The box has no caption of its own; it ends at 120 + 255 = 375, and the texts beside it start at
// 480.
forms::Design check(const char* name, forms::PictureBox& panel)
{
    return { .name = name, .container = &panel, .left = 120, .top = 140, .width = 255, .height = 255,
        .back_color = kGrey };
}

// The caption holds until show_result replaces it, and stays if that step fails. The green is the
// same for both outcomes, because only the caption is changed later; the wording alone tells them
// apart.
forms::Design status(const char* name, forms::PictureBox& panel)
{
    return { .name = name, .container = &panel, .left = 480, .top = 120, .width = 3375, .height = 255,
        .caption = "UNDETERMINED", .fore_color = kGreen, .font = kStatusFont, .back_style = 0 };
}

// Starts at 360 while the status line above reaches 120 + 255 = 375. Both labels have a
// transparent background (back style 0), so the small overlap covers no text. There is no caption
// until the result is known.
forms::Design sentence(const char* name, forms::PictureBox& panel)
{
    return { .name = name, .container = &panel, .left = 480, .top = 360, .width = 4000, .height = 600,
        .fore_color = forms::kBlack, .font = kSentenceFont, .back_style = 0 };
}

// The status texts put one blank between letters; the e-mail add-in's have
// one blank fewer between words than the others.
constexpr const char* kLinked = "S U C C E S S F U L    L I N K !";
constexpr const char* kNotLinked = "N O   L I N K   A V A I L A B L E";
constexpr const char* kMailLinked = "S U C C E S S F U L   L I N K !";
constexpr const char* kMailNotLinked = "N O  L I N K  A V A I L A B L E";

// One frame's controls with the texts for both outcomes. It holds references and literals, no
// copies, so it must not outlive the window or the shared folders; show_detection uses it only
// within one call.
struct Result {
    forms::CheckBox& box;
    forms::Label& status;
    forms::Label& sentence;
    // Blank means not detected.
    const std::string& folder;
    const char* linkedStatus;
    const char* linkedSentence;
    const char* notLinkedStatus;
    const char* notLinkedSentence;
};

// Puts one sibling's outcome into its three controls. A folder such as "C:\Data" gives a box value
// of 1 and the linked texts; "" or "  " gives 0 and the other pair.
void show_result(const Result& r)
{
    const bool linked = !vb::Trim(r.folder).empty();
    // Each control is set under its own guard, so a failure at the box does not keep the two texts
    // from being updated.
    vb::skip_on_error([&] { r.box.set_value(linked ? 1 : 0, forms::FireEvents::Yes); });
    vb::skip_on_error([&] { r.status.set_caption(linked ? r.linkedStatus : r.notLinkedStatus); });
    vb::skip_on_error([&] { r.sentence.set_caption(linked ? r.linkedSentence : r.notLinkedSentence); });
}

}

// A frame must exist before its panel, and a panel before its box and labels, since each design
// takes the address of its container. The header's order of declaration decides this, not the
// order of this list, so keep frame, panel and contents in that sequence there.
frmReferences::frmReferences()
    : Form(services::window_design::fixed_dialog("frmReferences", "Add-In Connectivity", 10080, 6210))
    , Shape1(add<forms::Shape>({ .name = "Shape1", .left = -120, .top = -120, .width = 10320, .height = 1095,
          .back_color = forms::kWhite, .fore_color = forms::kWhite }))
    , Picture5(add<forms::PictureBox>({ .name = "Picture5", .width = 1275, .height = 930, .border_style = 0 }))
    // The title badge, 57 pixels wide, ends 120 twips inside the client area
    // (9990 wide) at 15 twips a pixel, and stays inside after the load moves
    // it for 12.
    , Picture4(add<forms::PictureBox>(
          { .name = "Picture4", .left = 9015, .top = 330, .width = 855, .height = 285, .back_color = forms::kWhite,
              .border_style = 0,
              .auto_size = true }))
    , Picture6(add<forms::PictureBox>(
          { .name = "Picture6", .left = -240, .top = 960, .width = 10515, .height = 180, .border_style = 0 }))
    , Frame1(add<forms::Frame>(frame("Frame1", kLeftColumn, kRows[0], " Brisvane Add-In ")))
    , Picture7(add<forms::PictureBox>(panel("Picture7", Frame1)))
    , Check8(add<forms::CheckBox>(check("Check8", Picture7)))
    , Label4(add<forms::Label>(status("Label4", Picture7)))
    , Label1(add<forms::Label>(sentence("Label1", Picture7)))
    , Frame2(add<forms::Frame>(frame("Frame2", kRightColumn, kRows[0], " Qardimon Add-In ")))
    , Picture8(add<forms::PictureBox>(panel("Picture8", Frame2)))
    , Check2(add<forms::CheckBox>(check("Check2", Picture8)))
    , Label6(add<forms::Label>(status("Label6", Picture8)))
    , Label5(add<forms::Label>(sentence("Label5", Picture8)))
    , Frame3(add<forms::Frame>(frame("Frame3", kLeftColumn, kRows[1], " Tolvek Add-In ")))
    , Picture9(add<forms::PictureBox>(panel("Picture9", Frame3)))
    , Check1(add<forms::CheckBox>(check("Check1", Picture9)))
    , Label3(add<forms::Label>(status("Label3", Picture9)))
    , Label2(add<forms::Label>(sentence("Label2", Picture9)))
    , Frame4(add<forms::Frame>(frame("Frame4", kRightColumn, kRows[1], " Lumidrop Add-In ")))
    , Picture10(add<forms::PictureBox>(panel("Picture10", Frame4)))
    , Check3(add<forms::CheckBox>(check("Check3", Picture10)))
    , Label7(add<forms::Label>(status("Label7", Picture10)))
    , Label8(add<forms::Label>(sentence("Label8", Picture10)))
    , Frame5(add<forms::Frame>(frame("Frame5", kLeftColumn, kRows[2], " Zentrova Add-In ")))
    , Picture11(add<forms::PictureBox>(panel("Picture11", Frame5)))
    , Check4(add<forms::CheckBox>(check("Check4", Picture11)))
    , Label10(add<forms::Label>(status("Label10", Picture11)))
    , Label9(add<forms::Label>(sentence("Label9", Picture11)))
    , Frame6(add<forms::Frame>(frame("Frame6", kRightColumn, kRows[2], " Vosqret Add-In ")))
    , Picture12(add<forms::PictureBox>(panel("Picture12", Frame6)))
    , Check5(add<forms::CheckBox>(check("Check5", Picture12)))
    , Label11(add<forms::Label>(status("Label11", Picture12)))
    , Label12(add<forms::Label>(sentence("Label12", Picture12)))
    , Command2(add<forms::CommandButton>({ .name = "Command2", .left = 9400, .top = 5640, .width = 580,
          .height = 480, .tool_tip = "Close add-in connectivity menu.", .style = 1, .cancel_button = true }))
{
    // The detection waits for the load event; constructing the window creates no add-in.
    on_load = [this] { load(); };
    Command2.on_click = [this] { unload(); };
}

void frmReferences::load()
{
    auto& main = mainwindow::main_window();
    // The borrowed pictures are guarded one by one, so a missing one leaves only its own box
    // empty.
    vb::skip_on_error([&] { Picture6.set_picture(main.picFade.picture()); });
    vb::skip_on_error([&] { Picture5.set_picture(main.Picture1.picture()); });
    services::window_design::load_design_picture(Picture4, "refs-Picture4.png");
    services::window_design::load_design_picture(Command2, "siblings-close.png");
    // At 12 twips a pixel the badge takes 57 * 12 = 684 twips. Moved to 9015 + 100 = 9115 it ends
    // at 9799, still inside 9990.
    if (forms::screen().twips_per_pixel_x() == 12)
        vb::skip_on_error([&] { Picture4.move(Picture4.left() + 100, Picture4.top() + 30); });
    // Must come before show_detection, which reads the folders this call fills; the other way
    // round the window would show the state from before the detection.
    LocateAddIns();
    show_detection();
}

// Ties each folder to the controls of its frame. The control numbers follow no pattern (Check8
// belongs with Label4 and Label1), so check a change against the constructor, where the panel
// names show what sits together.
void frmReferences::show_detection()
{
    const auto& folders = services::state().folders;
    // The entries are filled by position. Status and sentence are both labels, and the four texts
    // share one type, so a swap still compiles and shows only on screen. The mail entry goes by
    // the data folder: if the add-in gave only its program folder, it appears as not linked.
    const Result results[] = {
        { Check8, Label4, Label1, folders.gContactsDataPath, kLinked,
            "The Brisvane Add-In has been detected and provides information to this add-in.", kNotLinked,
            "The Brisvane Add-In was not detected. Manufacturer information will not be used." },
        { Check1, Label3, Label2, folders.gInventoryDataPath, kLinked,
            "The Tolvek Add-In has been detected. Remote functionality can be utilized for this add-in.",
            kNotLinked, "The Tolvek Add-In was not detected. Remote functionality is disabled for this add-in." },
        { Check2, Label6, Label5, folders.gMaintenanceDataPath, kLinked,
            "The Qardimon Add-In has been detected. Remote functionality can be utilized for this add-in.",
            kNotLinked, "The Qardimon Add-In was not detected. Remote functionality is disabled for this add-in." },
        { Check3, Label7, Label8, folders.gPasswordDataPath, kLinked,
            "The Lumidrop Add-In has been detected. Remote functionality can be utilized for this add-in.",
            kNotLinked, "The Lumidrop Add-In was not detected. Remote functionality is disabled for this add-in." },
        { Check4, Label10, Label9, folders.gPurchasingDataPath, kLinked,
            "The Zentrova Add-In has been detected. Remote functionality can be utilized for this add-in.",
            kNotLinked, "The Zentrova Add-In was not detected. Remote functionality is disabled for this add-in." },
        { Check5, Label11, Label12, folders.gNotifyDataPath, kMailLinked,
            "The Vosqret Add-In has been detected. E-Mail functionality has been enabled.", kMailNotLinked,
            "The Vosqret Add-In was not detected. E-Mail functionality has been disabled." },
    };
    for (const Result& result : results)
        show_result(result);
}

}
