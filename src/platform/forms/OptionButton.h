#pragma once

#include "platform/forms/Control.h"

#include <string>

namespace forms {

// An option button. The option buttons of one container form a group:
// choosing one clears the others. Value becoming true runs Click.
class OptionButton : public Control {
public:
    OptionButton(Form& form, const Design& design);

    const std::string& caption() const { return m_caption; }
    void set_caption(std::string caption);
    bool value() const { return m_value; }
    void set_value(bool value, FireEvents fire);

protected:
    void clicked_by_user(int button) override;
    int access_key() const override;
    void access_key_pressed() override;

private:
    std::string m_caption;
    bool m_value;
};

}
