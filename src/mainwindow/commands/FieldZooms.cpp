/*
 * Clicking a field's caption opens the data zoom on that field's text, and clicking the count
 * label opens the category breakdown. CaptionZooms pairs each label with a function that reads the
 * text, and ConnectFieldZooms gives each label a click handler holding a copy of its row. The text
 * and the account's rights are read at the click, not when connecting, so the zoom follows later
 * edits and changed rights.
 */
#include "mainwindow/commands/FieldZooms.h"

#include "mainwindow/commands/AccountRights.h"
#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/commands/WindowControls.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/Rights.h"
#include "mainwindow/layout/frmMain.h"

#include "services/SharedState.h"
#include "services/windows/DataZoom.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"

namespace mainwindow {

namespace {

template<typename Field>
std::function<std::string()> text_of(Field& field)
{
    // The field is captured by reference and read when called, so the function must not outlive
    // the window that owns the field.
    return [&field] { return field.text(); };
}

// A measure and its unit, a price and its currency: one blank between.
template<typename A, typename B>
std::function<std::string()> joined(A& first, const char* between, B& second)
{
    // "12" and "kg" joined by a blank give "12 kg". The separator is added even when one side is
    // empty, and only its pointer is kept, so pass a string literal.
    return [&first, between, &second] { return first.text() + between + second.text(); };
}

void zoom(const CaptionZoom& caption)
{
    if (caption.financial && !MaySeeFinancialData())
        return; // the values stay loaded behind the cover panel; the caption must not show them
    std::string text;
    // The two steps are guarded apart: if reading the field fails, the zoom still opens, on an
    // empty text.
    vb::skip_on_error([&] { text = caption.text(); });
    vb::skip_on_error([&] { services::ShowDataZoom(text); });
}

}

std::vector<CaptionZoom> CaptionZooms(frmMain& f)
{
    return {
        { &f.Label2, text_of(f.Text1), false },
        { &f.Label4, text_of(f.Text2), false },
        { &f.Label6, text_of(f.Text3), false },
        { &f.Label7, text_of(f.Text4), false },
        { &f.Label8, text_of(f.Combo2), false },
        { &f.Label9, text_of(f.Combo3), false },
        { &f.Label39, text_of(f.Combo17), false },
        { &f.Label5, text_of(f.Combo12), false },
        { &f.Label24, text_of(f.Combo13), false },
        { &f.Label25, text_of(f.Combo14), false },
        { &f.Label26, text_of(f.Text25), false },
        { &f.Label32, text_of(f.Text26), false },
        { &f.Label33, text_of(f.Text27), false },
        { &f.Label34, text_of(f.Combo15), false },
        { &f.Label35, text_of(f.Text29), false },
        { &f.Label36, text_of(f.Combo16), false },
        { &f.Label17, text_of(f.Text12), false },
        { &f.Label18, text_of(f.Text13), false },
        { &f.Label19, text_of(f.Text14), false },
        { &f.Label38, text_of(f.Text6), false },
        { &f.Label20, joined(f.Text15, " ", f.Combo4), false },
        { &f.Label22, joined(f.Text16, " ", f.Combo5), false },
        { &f.Label23, joined(f.Text17, " ", f.Combo6), false },
        { &f.Label21, joined(f.Text18, " ", f.Combo7), false },
        { &f.Label31, text_of(f.Text21), false },
        { &f.Label3, text_of(f.Text5), false }, // the asset number is never covered
        { &f.Label48, text_of(f.Combo10), true },
        { &f.Label10, text_of(f.Text7), true },
        { &f.Label14, text_of(f.Text8), true },
        { &f.Label11, text_of(f.Text9), true },
        { &f.Label13, text_of(f.Text10), true },
        { &f.Label16, joined(f.Text11, " ", f.Combo19), true },
        { &f.Label27, joined(f.Combo11, " PER ", f.Combo8), true },
        { &f.Label62, text_of(f.Combo9), false },
        { &f.Label58, text_of(f.Text48), false },
        { &f.Label15, text_of(f.Text19), false },
        { &f.Label41, text_of(f.Combo18), false },
    };
}

void OpenCategoryBreakdown()
{
    // The chart's jump loads another item, and the label lies outside the
    // listing panel that ADD, COPY and EDIT close.
    if (!edit_mode_state().gEditMode.empty())
        return;
    const std::string level = CommandAccessLevel();
    // Either CatBreak or level "2" opens the chart, while moving categories is a separate right. A
    // level "1" account with CatBreak but without CatTrans sees the chart with its transfer button
    // disabled.
    if (!RightsInputs::current().admin.CatBreak && level != "2") {
        forms::MsgBox("You do not have access to view the Category Breakdown.", forms::vbCritical + forms::vbOKOnly,
            "Invalid Access");
        return;
    }
    CommandWindows& windows = command_windows();
    if (!windows.frmResource || !windows.ShowCategoryBreakdown)
        return; // the chart's subsystem is not installed
    // The button is set before the chart is shown, because the modal call below does not return
    // until the window closes.
    vb::skip_on_error([&] {
        auto* transfer = windows.frmResource().find("Command2");
        // A missing control is raised as an error so that the enclosing guard skips this step
        // alone; sizing and showing the chart still follow.
        if (!transfer)
            vb::raise(438, "Object doesn't support this property or method");
        transfer->set_enabled(MayTransferCategories());
    });
    vb::skip_on_error([&] { detail::SizeFromMainWindow(windows.frmResource()); });
    vb::skip_on_error([&] { windows.ShowCategoryBreakdown(); });
}

void ConnectFieldZooms()
{
    forms::connect<frmMain>([](frmMain& f) {
        // The handler captures the row by value because the vector from CaptionZooms is gone once
        // this loop ends.
        for (const CaptionZoom& caption : CaptionZooms(f))
            caption.label->on_click = [caption] { zoom(caption); };
        f.Label12.on_click = [] { OpenCategoryBreakdown(); };
    });
}

}
