#pragma once

#include <cstdint>
#include <string>

namespace forms {

class Control;
class Form;

// Positions and sizes are single-precision twips (1440 to the inch), as the
// windows were designed in; the renderer converts them at the screen's twips
// per pixel.
using Twips = float;

// A colour as VB stores it: red + 256 * green + 65536 * blue. Stored settings
// hold colours as the decimal text of this number.
using Color = std::int32_t;

constexpr Color rgb(int red, int green, int blue)
{
    return static_cast<Color>(red + 256 * green + 65536 * blue);
}

constexpr Color kWhite = rgb(255, 255, 255);
constexpr Color kBlack = 0;
// The system's button-face grey, the default back colour of windows and buttons.
constexpr Color kButtonFace = rgb(212, 208, 200);

struct Font {
    std::string name = "MS Sans Serif";
    float size = 8.25f; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const Font&) const = default;
};

// Whether a change made by code runs the event a user's change would run.
enum class FireEvents { No, Yes };

enum class Modal { No, Yes };

// Mouse pointer numbers keep the values stored and compared elsewhere.
constexpr int vbDefault = 0;
constexpr int vbArrow = 1;
constexpr int vbHourglass = 11;
constexpr int vbCustom = 99;

// Modifier bits of KeyDown/KeyUp and mouse events.
constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

// Mouse buttons.
constexpr int vbLeftButton = 1;
constexpr int vbRightButton = 2;
constexpr int vbMiddleButton = 4;

// Key codes are the Windows virtual-key codes, which handlers compare with
// numbers (123 for F12, 46 for Delete, ...).
constexpr int vbKeyBack = 8;
constexpr int vbKeyTab = 9;
constexpr int vbKeyReturn = 13;
constexpr int vbKeyShift = 16;
constexpr int vbKeyControl = 17;
constexpr int vbKeyMenu = 18; // Alt
constexpr int vbKeyEscape = 27;
constexpr int vbKeySpace = 32;
constexpr int vbKeyPageUp = 33;
constexpr int vbKeyPageDown = 34;
constexpr int vbKeyEnd = 35;
constexpr int vbKeyHome = 36;
constexpr int vbKeyLeft = 37;
constexpr int vbKeyUp = 38;
constexpr int vbKeyRight = 39;
constexpr int vbKeyDown = 40;
constexpr int vbKeyInsert = 45;
constexpr int vbKeyDelete = 46;
constexpr int vbKey0 = 48;
constexpr int vbKeyA = 65;
// The numeric keypad's operator keys, apart from the keys of the same characters.
constexpr int vbKeyMultiply = 106;
constexpr int vbKeyAdd = 107;
constexpr int vbKeySubtract = 109;
constexpr int vbKeyF1 = 112;
constexpr int vbKeyF2 = 113;
constexpr int vbKeyF12 = 123;

// What changed, for observers that mirror the model (the renderer).
enum class Property {
    Geometry,     // Left, Top, Width, Height (of a control or a window)
    Visible,
    Enabled,
    Caption,
    Text,
    Value,        // CheckBox/OptionButton/ScrollBar/ProgressBar value
    ListIndex,
    Items,        // list entries, tree nodes, grid cells, chart data
    Selection,    // SelStart/SelLength, grid current cell, tree selection
    Locked,
    Colors,       // BackColor, ForeColor and other colours
    Font,
    Picture,
    ToolTip,
    MousePointer,
    TabOrder,
    Checked,      // menu check mark
    Style,        // any other look: alignment, border, default/cancel, ...
    WindowState,
    TopMost,
    Location,     // web browser page
    Repaint,      // Refresh: paint now, before the handler returns
    Scroll,       // a place to scroll to, asked by code (a tree's EnsureVisible)
};

enum class ControlKind {
    CommandButton,
    TextBox,
    Label,
    ComboBox,
    ListBox,
    CheckBox,
    OptionButton,
    Frame,
    PictureBox,
    Image,
    Shape,
    Line,
    VScrollBar,
    Timer,
    Menu,
    TreeView,
    ImageList,
    ProgressBar,
    FlexGrid,
    Data,
    Chart,
    WebBrowser,
    CommonDialog,
};

}
