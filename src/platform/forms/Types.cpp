/*
 * Maps a control kind to the text of its enumerator's name; the answers are string literals, so
 * they stay valid for the whole run and nobody frees them.
 */
#include "platform/forms/Types.h"

namespace forms {

const char* kind_name(ControlKind kind)
{
    // With no default label here, a compiler's switch warnings can point out an enumerator added
    // to ControlKind without a case.
    switch (kind) {
    case ControlKind::CommandButton: return "CommandButton";
    case ControlKind::TextBox: return "TextBox";
    case ControlKind::Label: return "Label";
    case ControlKind::ComboBox: return "ComboBox";
    case ControlKind::ListBox: return "ListBox";
    case ControlKind::CheckBox: return "CheckBox";
    case ControlKind::OptionButton: return "OptionButton";
    case ControlKind::Frame: return "Frame";
    case ControlKind::PictureBox: return "PictureBox";
    case ControlKind::Image: return "Image";
    case ControlKind::Shape: return "Shape";
    case ControlKind::Line: return "Line";
    case ControlKind::VScrollBar: return "VScrollBar";
    case ControlKind::Timer: return "Timer";
    case ControlKind::Menu: return "Menu";
    case ControlKind::TreeView: return "TreeView";
    case ControlKind::ImageList: return "ImageList";
    case ControlKind::ProgressBar: return "ProgressBar";
    case ControlKind::FlexGrid: return "FlexGrid";
    case ControlKind::Data: return "Data";
    case ControlKind::Chart: return "Chart";
    case ControlKind::WebBrowser: return "WebBrowser";
    case ControlKind::CommonDialog: return "CommonDialog";
    }
    // Reached only by a value that matches no case, such as a cast integer; the caller still gets
    // text, not a null pointer.
    return "Control";
}

}
