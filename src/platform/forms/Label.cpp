/*
 * Holds a caption and its look; each setter stores its value before it notifies, so that whoever
 * is told reads the new one.
 */
#include "platform/forms/Label.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"

namespace forms {

// A negative border style in the design becomes 0.
Label::Label(Form& form, const Design& design)
    : Control(form, ControlKind::Label, design)
    , m_caption(design.caption)
    , m_alignment(design.alignment)
    , m_auto_size(design.auto_size)
    , m_back_style(design.back_style)
    , m_border_style(design.border_style < 0 ? 0 : design.border_style)
    , m_use_mnemonic(design.use_mnemonic)
{
}

void Label::set_caption(std::string caption)
{
    m_caption = std::move(caption);
    notify(Property::Caption);
}

void Label::set_alignment(int alignment)
{
    m_alignment = alignment;
    notify(Property::Style);
}

void Label::set_back_style(int style)
{
    m_back_style = style;
    notify(Property::Style);
}

void Label::set_use_mnemonic(bool on)
{
    m_use_mnemonic = on;
    // Told as a change of caption, since the switch decides how an "&" in it is shown.
    notify(Property::Caption);
}

int Label::access_key() const
{
    return m_use_mnemonic ? access_key_of(m_caption) : 0;
}

void Label::access_key_pressed()
{
    form().focus_after(*this);
}

}
