/*
 * Builds two forms full of controls and records the events those controls raise. Each control is a
 * reference member whose initialiser calls add on the form, so declaration order is creation
 * order, and a later control can name an earlier one as its container, image list or data source.
 * EventLog::watch then assigns handlers to a form's controls, and they append one text line per
 * event to a shared vector. A caller watches a form first, acts on it, then compares or clears the
 * lines.
 */
#pragma once

// A small window with a few controls of each kind, declared as the program
// declares its windows, and a child window shown modal from it.

#include "platform/forms/Controls.h"

#include <string>
#include <vector>

namespace sample {

using namespace forms;

// Members are initialised from top to bottom, so a container or source must stand above everything
// that takes its address. Moving Frame1 below Label1, for instance, would use the reference before
// it is bound.
class frmSample : public Form {
public:
    // The Form base is complete before the first member initialiser runs, which is what lets the
    // members below call add.
    frmSample()
        : Form({ .name = "frmSample", .caption = "Sample", .width = 9000, .height = 7000, .key_preview = true })
    {
    }

    Frame& Frame1 = add<Frame>({ .name = "Frame1", .left = 120, .top = 120, .width = 4000, .height = 2400, .caption = "&Details" });
    Label& Label1 = add<Label>({ .name = "Label1", .container = &Frame1, .left = 120, .top = 240, .width = 1000, .height = 255, .caption = "&Name:" });
    TextBox& Text1 = add<TextBox>({ .name = "Text1", .container = &Frame1, .left = 1200, .top = 240, .width = 2000, .height = 285, .max_length = 10 });
    TextBox& Text2 = add<TextBox>({ .name = "Text2", .container = &Frame1, .left = 1200, .top = 600, .width = 2000, .height = 285, .text = "fixed", .locked = true });
    // The entries are given out of order and then sorted, so an entry's index in the control need
    // not be its place in this initialiser.
    ComboBox& Combo1 = add<ComboBox>({ .name = "Combo1", .container = &Frame1, .left = 1200, .top = 960, .width = 2000, .height = 315,
        .style = vbComboDropdownList, .list = { "Zeta", "alpha", " ALL CATEGORIES" }, .sorted = true });
    // Unlike Combo1 this one sets neither style nor sorted, so both kinds of combo box are at
    // hand.
    ComboBox& Combo2 = add<ComboBox>({ .name = "Combo2", .container = &Frame1, .left = 1200, .top = 1320, .width = 2000, .height = 315,
        .list = { "PUMP", "VALVE" } });
    OptionButton& Option1 = add<OptionButton>({ .name = "Option1", .container = &Frame1, .left = 120, .top = 1800, .width = 1200, .height = 255, .caption = "&Working", .value = 1 });
    OptionButton& Option2 = add<OptionButton>({ .name = "Option2", .container = &Frame1, .left = 1400, .top = 1800, .width = 1200, .height = 255, .caption = "Non-working" });

    ListBox& List1 = add<ListBox>({ .name = "List1", .left = 4320, .top = 120, .width = 2400, .height = 1500, .list = { "B-2", "A-1", "C-3" }, .sorted = true });
    CheckBox& Check1 = add<CheckBox>({ .name = "Check1", .left = 4320, .top = 1700, .width = 1200, .height = 255, .caption = "&Lock" });
    // A span of 100 takes twenty small changes of 5 or five large changes of 20.
    VScrollBar& VScroll1 = add<VScrollBar>({ .name = "VScroll1", .left = 6800, .top = 120, .width = 255, .height = 1500, .max = 100, .small_change = 5, .large_change = 20 });

    PictureBox& Picture1 = add<PictureBox>({ .name = "Picture1", .left = 120, .top = 2640, .width = 4000, .height = 1200 });
    // Positions count from the container's corner, not the form's: Text3 has top 120 although
    // Picture1 itself begins at 2640.
    TextBox& Text3 = add<TextBox>({ .name = "Text3", .container = &Picture1, .left = 120, .top = 120, .width = 2000, .height = 285 });
    Image& Image1 = add<Image>({ .name = "Image1", .container = &Picture1, .left = 2400, .top = 120, .width = 600, .height = 600, .stretch = true });
    Shape& Shape1 = add<Shape>({ .name = "Shape1", .left = 0, .top = 0, .width = 9000, .height = 100, .style = vbShapeRectangle });
    // A line has two end points instead of a corner and a size. Equal y values make it level, and
    // 2580 puts it between the bottom of Frame1 (120 + 2400 = 2520) and the top of Picture1
    // (2640).
    Line& Line1 = add<Line>({ .name = "Line1", .x1 = 120, .y1 = 2580, .x2 = 4120, .y2 = 2580 });

    // Declared ahead of TV1, which takes its address.
    ImageList& ImageList1 = add<ImageList>({ .name = "ImageList1" });
    TreeView& TV1 = add<TreeView>({ .name = "TV1", .left = 4320, .top = 2000, .width = 2400, .height = 1800, .image_list = &ImageList1 });
    // Serves Grid1 as data source and is not meant to be seen: it is invisible, and its top of
    // 9000 lies below the form's height of 7000. It has to stay above Grid1.
    DataControl& Data1 = add<DataControl>({ .name = "Data1", .left = 0, .top = 9000, .width = 1000, .height = 300, .visible = false });
    FlexGrid& Grid1 = add<FlexGrid>({ .name = "Grid1", .left = 120, .top = 4000, .width = 4000, .height = 1500, .data_source = &Data1 });
    Chart& Chart1 = add<Chart>({ .name = "Chart1", .left = 4320, .top = 4000, .width = 2400, .height = 1500 });
    ProgressBar& Progress1 = add<ProgressBar>({ .name = "Progress1", .left = 120, .top = 5600, .width = 4000, .height = 255 });
    WebBrowser& Web1 = add<WebBrowser>({ .name = "Web1", .left = 6800, .top = 4000, .width = 2000, .height = 1500 });
    CommonDialog& CD1 = add<CommonDialog>({ .name = "CD1" });
    // Starts disabled, so the interval of 10 has no effect until a user of the form enables the
    // timer.
    Timer& Timer1 = add<Timer>({ .name = "Timer1", .enabled = false, .interval = 10 });

    CommandButton& cmdOK = add<CommandButton>({ .name = "cmdOK", .left = 120, .top = 6000, .width = 1000, .height = 375, .caption = "&OK", .default_button = true });
    CommandButton& cmdCancel = add<CommandButton>({ .name = "cmdCancel", .left = 1200, .top = 6000, .width = 1000, .height = 375, .caption = "Cancel", .cancel_button = true });
    // The array must exist before its elements, which are made through its own add. They pass an
    // index and no name; the index is what EventLog::watch puts in brackets to tell them apart.
    ControlArray<CommandButton>& Command = add_array<CommandButton>("Command");
    CommandButton& Command0 = Command.add({ .index = 0, .left = 2400, .top = 6000, .width = 600, .height = 375, .caption = "0" });
    CommandButton& Command1 = Command.add({ .index = 1, .left = 3100, .top = 6000, .width = 600, .height = 375, .caption = "1" });

    // The three items below name this menu as their container, so it comes first. It is invisible
    // itself.
    Menu& menPopup = add<Menu>({ .name = "menPopup", .caption = "Popup", .visible = false });
    Menu& menView = add<Menu>({ .name = "menView", .container = &menPopup, .caption = "View" });
    Menu& menBar = add<Menu>({ .name = "menBar", .container = &menPopup, .caption = "-" });
    Menu& menReset = add<Menu>({ .name = "menReset", .container = &menPopup, .caption = "Reset All Filters" });
};

// A small dialog: a text box, OK (default) and Cancel (Esc).
class frmChild : public Form {
public:
    // Text1 is also a control name in frmSample. One EventLog watching both forms writes
    // "Text1.Change" for either, so use separate logs where the difference matters.
    frmChild()
        : Form({ .name = "frmChild", .caption = "Child", .width = 4000, .height = 2000, .border_style = vbFixedDialog })
    {
    }

    TextBox& Text1 = add<TextBox>({ .name = "Text1", .left = 120, .top = 120, .width = 2000, .height = 285 });
    CommandButton& Command1 = add<CommandButton>({ .name = "Command1", .left = 120, .top = 600, .width = 1000, .height = 375, .caption = "OK", .default_button = true });
    CommandButton& Command2 = add<CommandButton>({ .name = "Command2", .left = 1200, .top = 600, .width = 1000, .height = 375, .caption = "Cancel", .cancel_button = true });
};

// Records the events of a window's controls as "Name.Event" lines.
struct EventLog {
    // Kept in the order the events arrive, across all watched forms.
    std::vector<std::string> lines;

    void add(std::string line) { lines.push_back(std::move(line)); }
    void clear() { lines.clear(); }

    // Each handler holds a pointer to this log, so the log must stay at its address for as long as
    // a watched control can raise events. Handlers are assigned, not chained: one set earlier is
    // lost, and one set later silences that line of the log. Controls created after the call are
    // not watched.
    void watch(Form& form)
    {
        for (Control* c : form.controls()) {
            // A negative index means the control is not in an array and gets its bare name; name
            // "Command" with index 1 gives "Command(1)". The handlers copy this string because it
            // ends with each pass of the loop.
            std::string n = c->name() + (c->index() >= 0 ? "(" + std::to_string(c->index()) + ")" : "");
            c->on_got_focus = [this, n] { add(n + ".GotFocus"); };
            c->on_lost_focus = [this, n] { add(n + ".LostFocus"); };
            c->on_click = [this, n] { add(n + ".Click"); };
            // The handlers from here on belong to particular kinds of control, so the pointer is
            // cast first; a control of another kind gives null and is skipped.
            if (auto* t = dynamic_cast<TextBox*>(c))
                t->on_change = [this, n] { add(n + ".Change"); };
            if (auto* cb = dynamic_cast<ComboBox*>(c))
                cb->on_change = [this, n] { add(n + ".Change"); };
            // Change and Scroll are logged apart, so a test can tell which of the two came and in
            // what order.
            if (auto* s = dynamic_cast<VScrollBar*>(c)) {
                s->on_change = [this, n] { add(n + ".Change"); };
                s->on_scroll = [this, n] { add(n + ".Scroll"); };
            }
            if (auto* tv = dynamic_cast<TreeView*>(c)) {
                // The node is ignored: the line tells that the tree raised the event, not for
                // which node.
                tv->on_node_click = [this, n](Node&) { add(n + ".NodeClick"); };
                tv->on_expand = [this, n](Node&) { add(n + ".Expand"); };
                tv->on_collapse = [this, n](Node&) { add(n + ".Collapse"); };
            }
        }
    }
};

}
