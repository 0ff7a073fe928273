/*
 * Runs the window that puts chosen template fields on the clipboard as text. Opening it reloads
 * the form, captions its field boxes from the template window's titles and shows it modally; its
 * buttons then change the checks, copy or close. A copy first gathers the checks and the texts of
 * the main and template windows into a plain struct, from which the lines are built without
 * touching a window. Many window steps run under skip, so that one failing does not stop those
 * after it.
 */
#include "templates/TemplateCopy.h"

#include "templates/frmTempClip.h"
#include "templates/frmTemplate.h"

#include "mainwindow/layout/frmMain.h"
#include "services/windows/WindowDesign.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace templates {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr const char* kTitle = "Copy to Clipboard";

void skip(const std::function<void()>& step) { vb::skip_on_error(step); }

// Only 1 counts as checked; the greyed state, 2, does not.
bool Checked(const forms::CheckBox& box) { return box.value() == 1; }

void SetChecked(forms::CheckBox& box, bool checked)
{
    skip([&] { box.set_value(checked ? 1 : 0, forms::FireEvents::Yes); });
}

std::array<forms::CheckBox*, 15> AllBoxes(frmTempClip& c)
{
    std::array<forms::CheckBox*, 15> boxes { &c.Check14, &c.Check15 };
    // Rows 1 to 13 land at indexes 2 to 14, behind the two fixed boxes.
    for (int row = 1; row <= kTemplateRows; ++row)
        boxes.at(row + 1) = &c.FieldBox(row);
    return boxes;
}

// Passes over disabled boxes, so rows with a blank title stay unchecked.
void SelectAll(frmTempClip& c)
{
    for (forms::CheckBox* box : AllBoxes(c))
        if (box->enabled())
            SetChecked(*box, true);
}

void DeselectAll(frmTempClip& c)
{
    for (forms::CheckBox* box : AllBoxes(c))
        SetChecked(*box, false);
}

void LoadCopyWindow(frmTempClip& c)
{
    skip([&] { c.picFade.set_picture(mainwindow::main_window().picFade.picture()); });
    if (services::window_design::LargeFonts())
        skip([&] { c.Picture2.move(c.scale_width() - 950, 360); });
}

TemplateCopySource ReadSource(const frmTempClip& c, bool withTitles)
{
    TemplateCopySource source;
    source.withTitles = withTitles;
    source.identifier = Checked(c.Check14);
    source.description = Checked(c.Check15);
    const mainwindow::frmMain& f = mainwindow::main_window();
    source.identifierText = f.Text1.text();
    source.descriptionText = f.Text2.text();
    const frmTemplate& w = forms::instance<frmTemplate>();
    for (int row = 1; row <= kTemplateRows; ++row) {
        // A disabled box has no title and is never copied.
        source.fields.at(row - 1) = Checked(c.FieldBox(row)) && c.FieldBox(row).enabled();
        // Taken untrimmed, although the box's caption shows the title trimmed.
        source.titles.at(row - 1) = w.TitleBox(row).text();
        source.values.at(row - 1) = w.ValueBox(row).text();
    }
    return source;
}

}

std::string TemplateClipboardText(const TemplateCopySource& source)
{
    std::string text;
    auto line = [&](const std::string& title, const std::string& value) {
        // A title "VOLTAGE" with value "230" gives "VOLTAGE: 230" with titles and "230" without,
        // each closed by the line end.
        text += (source.withTitles ? title : std::string()) + value + kLineEnd;
    };
    if (source.identifier)
        line("EQUIPMENT IDENTIFICATION (ID): ", source.identifierText);
    if (source.description)
        line("DESCRIPTION: ", source.descriptionText);
    for (std::size_t i = 0; i < source.fields.size(); ++i)
        if (source.fields.at(i))
            line(source.titles.at(i) + ": ", source.values.at(i));
    return text;
}

void ShowTemplateCopyWindow()
{
    // Every opening starts from the design state.
    if (forms::is_loaded<frmTempClip>())
        skip([] { forms::instance<frmTempClip>().unload(); });
    frmTempClip& c = forms::instance<frmTempClip>();
    const frmTemplate& w = forms::instance<frmTemplate>();
    skip([&] { c.Picture1.set_picture(w.Picture1.picture()); });
    for (int row = 1; row <= kTemplateRows; ++row) {
        forms::CheckBox& box = c.FieldBox(row);
        skip([&] { box.set_caption(vb::Trim(w.TitleBox(row).text())); });
        // Tests the caption the box really has, so if setting it failed, the earlier caption
        // decides.
        if (vb::Trim(box.caption()).empty()) {
            SetChecked(box, false);
            skip([&] { box.set_enabled(false); });
        }
    }
    // Comes last because the captions and disabled boxes must be ready before the user can act.
    skip([&] { c.show(forms::Modal::Yes); });
}

void CopyTemplateFieldsToClipboard()
{
    frmTempClip& c = forms::instance<frmTempClip>();
    // Emptied before the question, so the earlier content goes whichever answer is given; No only
    // leaves the titles out.
    skip([] { forms::Clipboard::clear(); });
    const int answer = forms::MsgBox("Do you want field titles to accompany the data?",
        forms::vbYesNo | forms::vbInformation | forms::vbDefaultButton1, kTitle);
    std::string text;
    // If reading a window fails, the text stays empty and the next step still runs with it.
    skip([&] { text = TemplateClipboardText(ReadSource(c, answer == forms::vbYes)); });
    skip([&] { forms::Clipboard::set_text(text); });
}

void ConnectTemplateCopyWindow()
{
    forms::connect<frmTempClip>([](frmTempClip& c) {
        c.on_load = [&c] { LoadCopyWindow(c); };
        c.Command4.on_click = [&c] { SelectAll(c); };
        c.Command3.on_click = [&c] { DeselectAll(c); };
        c.Command20.on_click = [] { CopyTemplateFieldsToClipboard(); };
        c.Command5.on_click = [&c] { skip([&] { c.unload(); }); };
    });
}

}
