/*
 * Setters check before they change anything, so a refused bound or value raises its error and
 * leaves the bar as it was.
 */
#include "platform/forms/ProgressBar.h"

#include "platform/forms/Raise.h"

namespace forms {

ProgressBar::ProgressBar(Form& form, const Design& design)
    : Control(form, ControlKind::ProgressBar, design)
    , m_min(design.min)
    , m_max(design.max == 32767 ? 100 : design.max)
    , m_value(design.value)
{
}

void ProgressBar::set_min(int min)
{
    if (min >= m_max)
        fail::invalid_property_value();
    m_min = min;
    // With a value of 10, raising the minimum to 20 moves the value to 20 as well, under one
    // notification.
    if (m_value < m_min)
        m_value = m_min;
    notify(Property::Value);
}

void ProgressBar::set_max(int max)
{
    if (max <= m_min)
        fail::invalid_property_value();
    m_max = max;
    if (m_value > m_max)
        m_value = m_max;
    notify(Property::Value);
}

void ProgressBar::set_value(int value)
{
    if (value < m_min || value > m_max)
        fail::invalid_property_value();
    m_value = value;
    notify(Property::Value);
}

}
