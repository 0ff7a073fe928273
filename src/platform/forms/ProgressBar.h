/*
 * Declares a progress bar whose bounds and value are changed through checking setters.
 */
#pragma once

#include "platform/forms/Control.h"

namespace forms {

// A progress bar; Value outside Min..Max raises error 380.
class ProgressBar : public Control {
public:
    ProgressBar(Form& form, const Design& design);

    int min() const { return m_min; }
    // The minimum must stay below the current maximum: to go from 0..100 to 200..300, set the
    // maximum first.
    void set_min(int min);
    int max() const { return m_max; }
    void set_max(int max);
    int value() const { return m_value; }
    void set_value(int value);

    bool takes_focus() const override { return false; }

private:
    int m_min;
    int m_max;
    int m_value;
};

}
