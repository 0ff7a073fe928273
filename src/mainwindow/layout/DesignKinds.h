#pragma once

// The recurring kinds of control in the main window's design, so that the
// declaration in frmMain.h reads as one line per control.

#include "platform/forms/Design.h"
#include "platform/forms/Types.h"

#include <string>

namespace mainwindow::design {

using forms::Color;
using forms::Control;
using forms::Design;
using forms::Font;
using forms::Twips;
using forms::rgb;

constexpr Color kGrey = rgb(224, 224, 224);        // the window's own grey
constexpr Color kWhite = rgb(255, 255, 255);
constexpr Color kNavy = rgb(0, 0, 128);
constexpr Color kFilterBack = rgb(238, 238, 238);
constexpr Color kFilterLabel = rgb(128, 0, 0);
constexpr Color kShowAllBack = rgb(192, 192, 192);
constexpr Color kLookupBack = rgb(143, 0, 21);
constexpr Color kDetailsBack = rgb(245, 255, 21);  // parent item and manufacturer buttons
constexpr Color kTreePanelBack = rgb(128, 128, 128);
// The main panel's background; its picture is ours to choose, and a dark
// one keeps the white panel captions readable.
constexpr Color kMainPanelBack = rgb(64, 72, 112);

inline const Font kWindowFont { "Arial", 8.25f };
inline const Font kPanelCaptionFont { "Arial", 11.25f, true, true };
inline const Font kFilterLabelFont { "Arial", 9.0f, true };
inline const Font kSectionButtonFont { "Tahoma", 6.0f, true };
inline const Font kStampFont { "Microsoft Sans Serif", 6.75f };
inline const Font kHeadingFont { "Arial", 9.75f, true, true };
inline const Font kFieldLabelFont { "Arial", 8.25f, true };

constexpr int kBorderNone = 0;
constexpr int kBorderSingle = 1;
constexpr int kTransparent = 0;
constexpr int kCentred = 2;
constexpr int kGraphical = 1;
constexpr int kDropDownList = 2;
constexpr int kVerticalBar = 2;

// A section of the detail pane: the panel its fields sit in and the number
// every field and button of it carries in its Tag.
struct Section {
    Control* panel;
    const char* tag;
};

// A single-line detail text box, locked until edit mode opens it.
inline Design textField(std::string name, Section s, Twips left, Twips top, Twips width, std::string tip,
    int maxLength)
{
    return { .name = std::move(name), .container = s.panel, .left = left, .top = top, .width = width,
        .height = 315, .tag = s.tag, .tool_tip = std::move(tip), .locked = true, .back_color = kWhite,
        .max_length = maxLength };
}

// A multi-line detail text box with a vertical scroll bar and no limit.
inline Design memoField(std::string name, Section s, Twips left, Twips top, Twips width, Twips height,
    std::string tip)
{
    return { .name = std::move(name), .container = s.panel, .left = left, .top = top, .width = width,
        .height = height, .tag = s.tag, .tool_tip = std::move(tip), .locked = true, .back_color = kWhite,
        .multi_line = true, .scroll_bars = kVerticalBar };
}

// A detail list: a drop-down list, sorted unless said otherwise, locked.
inline Design listField(std::string name, Section s, Twips left, Twips top, Twips width, std::string tip,
    bool sorted = true)
{
    return { .name = std::move(name), .container = s.panel, .left = left, .top = top, .width = width,
        .height = 330, .tag = s.tag, .tool_tip = std::move(tip), .locked = true, .back_color = kWhite,
        .style = kDropDownList, .sorted = sorted };
}

// The button beside a list that opens its lookup table; disabled until edit mode.
inline Design lookupButton(std::string name, Section s, Twips left, Twips top, std::string tip)
{
    return { .name = std::move(name), .container = s.panel, .left = left, .top = top, .width = 420,
        .height = 320, .tag = s.tag, .tool_tip = std::move(tip), .enabled = false,
        .back_color = kLookupBack, .mouse_pointer = forms::vbCustom, .style = kGraphical };
}

// The button beside a date that opens the host's calendar; disabled until edit mode.
inline Design calendarButton(std::string name, Section s, Twips left, Twips top)
{
    return { .name = std::move(name), .container = s.panel, .left = left, .top = top, .width = 420,
        .height = 345, .tag = s.tag, .tool_tip = "Calendar.", .enabled = false, .back_color = kWhite,
        .style = kGraphical };
}

// The yellow button that shows the record behind a list's choice; always enabled.
inline Design detailsButton(std::string name, Section s, Twips left, Twips top, std::string tip)
{
    return { .name = std::move(name), .container = s.panel, .left = left, .top = top, .width = 420,
        .height = 320, .tag = s.tag, .tool_tip = std::move(tip), .back_color = kDetailsBack,
        .mouse_pointer = forms::vbCustom, .style = kGraphical };
}

// The caption of a detail field, at the panel's left margin.
inline Design fieldLabel(std::string name, Section s, Twips left, Twips top, Twips width, std::string caption)
{
    return { .name = std::move(name), .container = s.panel, .left = left, .top = top, .width = width,
        .height = 255, .caption = std::move(caption), .tag = s.tag, .fore_color = kNavy,
        .font = kFieldLabelFont, .back_style = kTransparent };
}

// The caption of a field on the same row, ending just before the field.
inline Design labelBefore(std::string name, Section s, Twips fieldLeft, Twips fieldTop, std::string caption)
{
    return fieldLabel(std::move(name), s, 120, fieldTop + 30, fieldLeft - 160, std::move(caption));
}

// A section heading inside the detail content.
inline Design heading(std::string name, Control* content, Twips top, Twips width, std::string caption)
{
    return { .name = std::move(name), .container = content, .left = 360, .top = top, .width = width,
        .height = 255, .caption = std::move(caption), .back_color = kNavy, .fore_color = kWhite,
        .font = kHeadingFont };
}

// A small picture box of the detail content (section icons, heading-row pictures).
inline Design contentPicture(std::string name, Control* content, Twips left, Twips top, Twips width,
    Twips height)
{
    return { .name = std::move(name), .container = content, .left = left, .top = top, .width = width,
        .height = height, .border_style = kBorderNone };
}

// The panel of one section, under its heading.
inline Design sectionPanel(std::string name, Control* content, Twips top, Twips width, Twips height)
{
    return { .name = std::move(name), .container = content, .left = 120, .top = top, .width = width,
        .height = height, .back_color = kGrey, .border_style = kBorderNone };
}

// A picture button of the command bars (580 x 480).
inline Design commandButton(std::string name, Control* container, Twips left, Twips top, std::string tip,
    Color back = kWhite)
{
    return { .name = std::move(name), .container = container, .left = left, .top = top, .width = 580,
        .height = 480, .tool_tip = std::move(tip), .back_color = back, .style = kGraphical };
}

// A section button under the detail pane.
inline Design sectionButton(std::string name, Control* bar, Twips left, Twips top, std::string caption,
    std::string tip, Color back = kGrey)
{
    return { .name = std::move(name), .container = bar, .left = left, .top = top, .width = 825, .height = 280,
        .caption = std::move(caption), .tool_tip = std::move(tip), .back_color = back,
        .font = kSectionButtonFont, .style = kGraphical };
}

// A listing filter: a sorted drop-down list.
inline Design filter(std::string name, Control* container, Twips left, Twips top, Twips width, std::string tip)
{
    return { .name = std::move(name), .container = container, .left = left, .top = top, .width = width,
        .height = 330, .tool_tip = std::move(tip), .back_color = kFilterBack, .style = kDropDownList,
        .sorted = true };
}

inline Design filterLabel(std::string name, Control* container, Twips left, Twips top, Twips width,
    std::string caption)
{
    return { .name = std::move(name), .container = container, .left = left, .top = top, .width = width,
        .height = 255, .caption = std::move(caption), .fore_color = kFilterLabel, .font = kFilterLabelFont,
        .back_style = kTransparent };
}

// The small button beside a filter that shows every entry again.
inline Design showAllButton(std::string name, Control* container, Twips left, Twips top, std::string tip)
{
    return { .name = std::move(name), .container = container, .left = left, .top = top, .width = 375,
        .height = 320, .tool_tip = std::move(tip), .back_color = kShowAllBack, .style = kGraphical };
}

// A picture button of the tree panel's tool row (300 x 280).
inline Design treeButton(std::string name, Control* panel, Twips left, std::string tip)
{
    return { .name = std::move(name), .container = panel, .left = left, .top = 60, .width = 300, .height = 280,
        .tool_tip = std::move(tip), .style = kGraphical };
}

// A hidden date twin holding the stored, month-first form of a date.
inline Design dateTwin(std::string name, Twips top)
{
    return { .name = std::move(name), .left = 6000, .top = top, .width = 915, .height = 315, .tag = "4",
        .visible = false, .locked = true, .max_length = 15 };
}

inline Design menuItem(std::string name, Control* menu, std::string caption)
{
    return { .name = std::move(name), .container = menu, .caption = std::move(caption) };
}

}
