#include "mainwindow/layout/MainWindowEvents.h"

#include "mainwindow/layout/LayoutMainWindow.h"
#include "mainwindow/layout/frmMain.h"

#include "services/EndProgram.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/win/Registry.h"
#include "platform/win/WindowsServices.h"

#include <string>
#include <vector>

namespace mainwindow {

namespace {

// The opened list of a combo box: its height (set by placing the combo's
// window again) and its minimum width, in pixels; 0 where the design leaves
// the system's default.
struct DropDown {
    ComboBox* combo;
    int heightPx;
    int widthPx;
};

// Groups of combos, each group's heights set before its widths.
std::vector<std::vector<DropDown>> drop_down_table(frmMain& f)
{
    return {
        { { &f.Combo20, 450, 0 } },
        { { &f.Combo21, 450, 0 } },
        { { &f.Combo22, 450, 0 } },
        { { &f.Combo1, 450, 0 } },
        { { &f.Combo2, 210, 280 }, { &f.Combo3, 210, 280 }, { &f.Combo17, 210, 280 }, { &f.cboSortType, 210, 0 } },
        { { &f.Combo12, 210, 280 }, { &f.Combo13, 210, 280 }, { &f.Combo14, 210, 280 }, { &f.Combo15, 210, 280 },
            { &f.Combo16, 210, 280 } },
        { { &f.Combo4, 210, 150 }, { &f.Combo5, 210, 150 }, { &f.Combo6, 210, 150 }, { &f.Combo7, 210, 150 } },
        { { &f.Combo9, 210, 280 } },
        { { &f.Combo18, 0, 280 } },
        { { &f.Combo10, 210, 250 } },
        { { &f.Combo19, 210, 160 } },
        { { &f.Combo11, 0, 50 } },
        { { &f.Combo8, 210, 150 } },
    };
}

void size_drop_downs(frmMain& f)
{
    for (const auto& group : drop_down_table(f)) {
        for (const DropDown& d : group)
            if (d.heightPx)
                vb::skip_on_error([&] { d.combo->set_drop_down_height_px(d.heightPx); });
        for (const DropDown& d : group)
            if (d.widthPx)
                win::SetDropWidth(*d.combo, d.widthPx);
    }
}

// The listing's and the tree's font size from the per-user value "KD_FntSz";
// a missing, empty, negative or unreadable value gives 8.
void apply_listing_font(frmMain& f)
{
    win::ReadRegistryValue("Software\\" + std::string(win::kConsoleKey), "KD_FntSz");
    double size = win::RegistryNumber(win::registry().gRegistryValue);
    if (size == 0)
        size = 8;
    vb::skip_on_error([&] { f.List1.set_font_size(static_cast<float>(size)); });
    vb::skip_on_error([&] { f.TV1.set_font_size(static_cast<float>(size)); });
}

}

void LoadMainWindow(frmMain& f)
{
    size_drop_downs(f);
    vb::skip_on_error([&] { f.Picture28.set_picture(f.picFade.picture()); });
    vb::skip_on_error([&] { apply_listing_font(f); });
    // The section colours are not set yet, so of GENERAL's click only the
    // return of the pane to its top takes effect.
    vb::skip_on_error([&] { f.Command6.fire_click(); });
}

void ConnectMainWindow()
{
    forms::connect<frmMain>([](frmMain& f) {
        f.on_load = [&f] { LoadMainWindow(f); };
        f.on_resize = [] { LayoutMainWindow(); };
        // Every road out of the window ends the program at once, without a
        // question and without saving; none of them cancels the close.
        f.on_query_unload = [](int&, int) { services::EndProgram(); };
        f.on_unload = [](int&) { services::EndProgram(); };
        f.on_terminate = [] { services::EndProgram(); };
        f.Command2.on_click = [] { services::EndProgram(); };
    });
}

}
