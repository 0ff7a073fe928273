/*
 * Takes a frame's access key from its caption and sends the focus on to a later control, as the
 * frame takes none.
 */
#include "platform/forms/Frame.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"

namespace forms {

// A negative border style in the design becomes 1; 0 stays 0.
Frame::Frame(Form& form, const Design& design)
    : Control(form, ControlKind::Frame, design)
    , m_caption(design.caption)
    , m_border_style(design.border_style < 0 ? 1 : design.border_style)
{
}

void Frame::set_caption(std::string caption)
{
    m_caption = std::move(caption);
    notify(Property::Caption);
}

int Frame::access_key() const { return access_key_of(m_caption); }

void Frame::access_key_pressed()
{
    form().focus_after(*this);
}

}
