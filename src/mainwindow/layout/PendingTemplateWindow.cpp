/*
 * Builds the template window in its constructor: 13 rows, each a grey title box beside a white
 * value box, all locked, plus a close button that unloads the window.
 */
#include "mainwindow/layout/PendingTemplateWindow.h"

#include <string>

namespace mainwindow {

namespace {

constexpr forms::Color kTitleGrey = forms::rgb(224, 224, 224);
constexpr forms::Twips kRow = 360;

}

frmTemplate::frmTemplate()
    : Form({ .name = "frmTemplate", .caption = "Asset Template", .width = 8400, .height = 6000,
          .border_style = forms::vbFixedSingle, .icon = "" })
{
    for (int i = 0; i < 13; ++i) {
        forms::Twips top = 120 + i * kRow;
        m_boxes[i] = &add<forms::TextBox>({ .name = "Text" + std::to_string(i + 1), .left = 120, .top = top,
            .width = 3000, .height = 315, .locked = true, .back_color = kTitleGrey, .border_style = 0,
            .max_length = 30 });
        // Row i fills slots i and i + 13, so Text(1) and Text(14) share a row: both have top 120
        // for i = 0, and the last pair has 4440.
        m_boxes[i + 13] = &add<forms::TextBox>({ .name = "Text" + std::to_string(i + 14), .left = 3240,
            .top = top, .width = 4800, .height = 315, .locked = true, .back_color = forms::kWhite,
            .max_length = 60 });
    }
    // The close button (also Esc) unloads the window, so each opening starts from its design.
    Command25.set_cancel(true);
    Command25.on_click = [this] { unload(); };
}

forms::CommandButton& frmTemplate::button(const char* name, forms::Twips left, const char* tip, bool enabled)
{
    // The last row of boxes ends at 4440 + 315 = 4755, above the buttons.
    return add<forms::CommandButton>({ .name = name, .left = left, .top = 4920, .width = 580, .height = 480,
        .tool_tip = tip, .enabled = enabled, .style = 1 });
}

}
