/*
 * Builds small substitute windows and puts them into command_windows(), where the main window's
 * commands look up what to open. Three of them share a base with a logo box and a close button,
 * and are handed out by getters for the opener to fill and show; the bar-code input is shown
 * modally by its own entry. Installing overwrites the entries, so it must come before the command
 * under test runs.
 */
#include "StubWindows.h"

#include "mainwindow/commands/CommandWindows.h"

#include "platform/forms/Windows.h"
#include "platform/win/Registry.h"

#include <string>

namespace mainwindow::testing {

namespace {

constexpr forms::Twips kButton = 580;
constexpr forms::Twips kButtonHeight = 480;
constexpr forms::Twips kMargin = 120;

// The getter looks the instance up at each call, so installing creates no window.
template<typename Window>
std::function<forms::Form&()> window_getter()
{
    return []() -> forms::Form& { return forms::instance<Window>(); };
}

}

// The close button is placed from the lower right corner: a window of 5400 by 3600 gets it at left
// 5400 - 580 - 360 = 4460 and top 3600 - 480 - 720 = 2400.
CompanionWindow::CompanionWindow(const char* name, forms::Twips width, forms::Twips height, const char* logoBox)
    : Form({ .name = name, .width = width, .height = height, .border_style = forms::vbFixedSingle })
    , Logo(add<forms::PictureBox>({ .name = logoBox, .width = 1275, .height = 930, .border_style = 0 }))
    , Close(add<forms::CommandButton>({ .name = "Close", .left = width - kButton - 3 * kMargin,
          .top = height - kButtonHeight - 6 * kMargin, .width = kButton, .height = kButtonHeight,
          .caption = "Close", .cancel_button = true }))
{
    Close.on_click = [this] { unload(); };
}

frmRepQuery::frmRepQuery()
    : CompanionWindow("frmRepQuery", 5775, 5700, "Picture3")
    , List1(add<forms::ListBox>({ .name = "List1", .left = 120, .top = 1080, .width = 5415, .height = 3180 }))
    , Label2(add<forms::Label>({ .name = "Label2", .left = 4935, .top = 4320, .width = 600, .height = 255,
          .caption = "0" }))
    , Check1(add<forms::CheckBox>({ .name = "Check1", .left = 120, .top = 4320, .width = 3000, .height = 255,
          .caption = "Maximize output screen.", .value = 1 }))
{
    // The handler is attached after the box got its value of 1, so building the window writes
    // nothing to the registry.
    Check1.on_click = [this] {
        // SaveRegistrySetting takes no arguments but works from this shared request, so key, name
        // and text must all be filled in before the call. A value other than 1 is stored as "0".
        win::RegistryRequest& request = win::registry();
        request.gRegKeyName = std::string(win::kConsoleKey);
        request.gRegValueName = "KD_RPMax";
        request.gRegValueText = Check1.value() == 1 ? "1" : "0";
        win::SaveRegistrySetting();
    };
}

// The button ends flush with the field: 240 + 4095 - 580 = 3755.
frmBarCode::frmBarCode()
    : Form({ .name = "frmBarCode", .width = 4665, .height = 1830, .border_style = forms::vbFixedSingle })
    , Text1(add<forms::TextBox>({ .name = "Text1", .left = 240, .top = 360, .width = 4095, .height = 315,
          .max_length = 25 }))
    , Command25(add<forms::CommandButton>({ .name = "Command25", .left = 3755, .top = 840, .width = kButton,
          .height = kButtonHeight, .caption = "Close", .cancel_button = true }))
{
    Command25.on_click = [this] { unload(); };
}

void InstallStubWindows()
{
    CommandWindows& windows = command_windows();
    // This entry shows the window itself and modally, so a test must have arranged for its closing
    // before the command runs; the getters below leave showing to the opener.
    windows.ShowBarCodeInput = [] { forms::instance<frmBarCode>().show(forms::Modal::Yes); };
    windows.frmLinks = window_getter<frmLinks>();
    windows.frmRepQuery = window_getter<frmRepQuery>();
    windows.frmHierarchy = window_getter<frmHierarchy>();
}

}
