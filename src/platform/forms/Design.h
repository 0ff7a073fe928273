#pragma once

#include "platform/forms/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace forms {

class Control;
class DataControl;
class ImageList;

// The design values of one control, as the window's declaration gives them.
// One aggregate serves every kind, so a window reads as a table:
//
//   TextBox& Text1 = add<TextBox>({.name = "Text1", .container = &Frame1,
//       .left = 120, .top = 480, .width = 2000, .height = 285, .tab_index = 3});
//
// Designated initializers must follow the order of the fields below. A kind
// reads the fields that apply to it and ignores the rest.
struct Design {
    // Identity
    std::string name {};
    int index = -1;               // member of a control array when >= 0
    Control* container = nullptr; // a Frame, PictureBox or (for menus) a Menu; nullptr: the window

    // Geometry in twips, relative to the container
    Twips left = 0;
    Twips top = 0;
    Twips width = 0;
    Twips height = 0;

    // Texts
    std::string caption {};
    std::string text {};
    std::string tag {};
    std::string tool_tip {};

    // State
    bool visible = true;
    bool enabled = true;
    bool locked = false;
    int tab_index = -1; // -1: after the controls declared before it
    bool tab_stop = true;

    // Looks
    std::optional<Color> back_color {};
    std::optional<Color> fore_color {};
    std::optional<Font> font {};
    int mouse_pointer = vbDefault;
    int border_style = -1;  // -1: the kind's default
    int back_style = 1;     // Label/Shape: 0 transparent, 1 opaque
    int alignment = 0;      // 0 left, 1 right, 2 centre
    bool auto_size = false;
    std::string picture {};    // picture file loaded at design
    bool stretch = false;

    // Kind-specific
    int style = 0;          // ComboBox 0 drop-down combo, 1 simple, 2 drop-down list;
                            // CommandButton/CheckBox 1 graphical; ListBox 1 check boxes;
                            // Shape: the shape number
    std::vector<std::string> list {};
    std::vector<long> item_data {};
    bool sorted = false;
    int max_length = 0;     // 0: no limit
    bool multi_line = false;
    int scroll_bars = 0;
    bool default_button = false;
    bool cancel_button = false;
    int value = 0;          // CheckBox 0/1/2, OptionButton 0/1, scroll bar and progress value
    int min = 0;
    int max = 32767;        // VScrollBar; ProgressBar uses 100 when left at 32767
    int small_change = 1;
    int large_change = 1;
    int interval = 0;       // Timer, milliseconds
    bool checked = false;   // Menu
    Twips x1 = 0;           // Line
    Twips y1 = 0;
    Twips x2 = 0;
    Twips y2 = 0;
    int rows = 2;           // FlexGrid
    int cols = 2;
    int fixed_rows = 1;
    int fixed_cols = 1;
    DataControl* data_source = nullptr; // FlexGrid bound to a Data control
    std::string database_name {};          // Data control
    std::string record_source {};
    std::string connect {};
    std::string path_separator = "\\";  // TreeView
    ImageList* image_list = nullptr;    // TreeView
    bool use_mnemonic = true;           // Label: false shows "&" literally
};

}
