/*
 * Chooses the view class for a control by its kind and builds the view on the given window.
 * make_view switches on control.kind(), and each kind with a view of its own goes to made, which
 * is told the view class and the control class together. The other kinds give nullptr, so a caller
 * has to test the result before using it.
 */
#include "qtview/ViewFactory.h"

#include "platform/forms/Chart.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/Line.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ProgressBar.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/TreeView.h"
#include "platform/forms/VScrollBar.h"
#include "platform/forms/WebBrowser.h"
#include "qtview/views/BarViews.h"
#include "qtview/views/ButtonView.h"
#include "qtview/views/ChartControlView.h"
#include "qtview/views/CheckBoxView.h"
#include "qtview/views/ComboBoxView.h"
#include "qtview/views/DrawingViews.h"
#include "qtview/views/FrameView.h"
#include "qtview/views/GridView.h"
#include "qtview/views/LabelView.h"
#include "qtview/views/ListBoxView.h"
#include "qtview/views/OptionButtonView.h"
#include "qtview/views/PictureViews.h"
#include "qtview/views/TextBoxView.h"
#include "qtview/views/TreeControlView.h"
#include "qtview/views/WebBrowserView.h"

namespace qtview {

namespace {

// Kind has to be the class that belongs to the case calling this. The static_cast is not checked
// at run time: a mismatched pair still compiles if View's constructor takes Kind, and the view
// then reads the control as a class it is not.
template<typename View, typename Kind>
ControlView* made(FormWindow& window, forms::Control& control)
{
    return new View(window, static_cast<Kind&>(control));
}

}

ControlView* make_view(FormWindow& window, forms::Control& control)
{
    using K = forms::ControlKind;
    // There is no default label, so a compiler that warns of unhandled enumerators can point out a
    // kind added later without a case here.
    switch (control.kind()) {
    case K::CommandButton: return made<ButtonView, forms::CommandButton>(window, control);
    case K::TextBox: return made<TextBoxView, forms::TextBox>(window, control);
    case K::Label: return made<LabelView, forms::Label>(window, control);
    case K::ComboBox: return made<ComboBoxView, forms::ComboBox>(window, control);
    case K::ListBox: return made<ListBoxView, forms::ListBox>(window, control);
    case K::CheckBox: return made<CheckBoxView, forms::CheckBox>(window, control);
    case K::OptionButton: return made<OptionButtonView, forms::OptionButton>(window, control);
    case K::Frame: return made<FrameView, forms::Frame>(window, control);
    case K::PictureBox: return made<PictureBoxView, forms::PictureBox>(window, control);
    case K::Image: return made<ImageView, forms::Image>(window, control);
    case K::Shape: return made<ShapeView, forms::Shape>(window, control);
    case K::Line: return made<LineView, forms::Line>(window, control);
    case K::VScrollBar: return made<ScrollBarView, forms::VScrollBar>(window, control);
    case K::ProgressBar: return made<ProgressBarView, forms::ProgressBar>(window, control);
    // View names do not always follow the kind: TreeView, FlexGrid and Chart go to
    // TreeControlView, GridView and ChartControlView.
    case K::TreeView: return made<TreeControlView, forms::TreeView>(window, control);
    case K::FlexGrid: return made<GridView, forms::FlexGrid>(window, control);
    case K::Chart: return made<ChartControlView, forms::Chart>(window, control);
    case K::WebBrowser: return made<WebBrowserView, forms::WebBrowser>(window, control);
    case K::Timer:
    case K::Menu:
    case K::ImageList:
    case K::Data:
    case K::CommonDialog:
        return nullptr;
    }
    // Reached only by a value that no case names.
    return nullptr;
}

}
