#pragma once

#include "platform/forms/Control.h"

#include <string>

namespace forms {

constexpr int vbUnchecked = 0;
constexpr int vbChecked = 1;
constexpr int vbGrayed = 2;

// A check box. Setting Value runs Click when the value changes, whether the
// user or code changed it; another value than 0, 1 or 2 raises error 380.
class CheckBox : public Control {
public:
    CheckBox(Form& form, const Design& design);

    const std::string& caption() const { return m_caption; }
    void set_caption(std::string caption);
    int value() const { return m_value; }
    void set_value(int value, FireEvents fire);
    int style() const { return m_style; }

protected:
    void clicked_by_user(int button) override;
    void key_up_event(int key_code, int shift) override;
    int access_key() const override;
    void access_key_pressed() override;

private:
    std::string m_caption;
    int m_value;
    int m_style;
};

}
