#pragma once

#include "platform/forms/Control.h"

#include <string>
#include <vector>

namespace forms {

// An option button. The option buttons of one container form a group:
// choosing one clears the others. Value becoming true runs Click.
//
// For the keyboard a group is one control: Tab stops once in it, on its
// chosen option, and the arrow keys move within it, choosing the option
// they move to.
class OptionButton : public Control {
public:
    OptionButton(Form& form, const Design& design);

    const std::string& caption() const { return m_caption; }
    void set_caption(std::string caption);
    bool value() const { return m_value; }
    void set_value(bool value, FireEvents fire);

    // The option buttons of this one's container, in tab order, this one
    // included.
    std::vector<OptionButton*> group() const;
    // Where Tab stops in the group: its chosen option, or its first one in
    // tab order when none is chosen or the chosen one cannot take the
    // focus; nullptr when no option of the group takes Tab.
    OptionButton* group_tab_stop() const;

protected:
    void clicked_by_user(int button) override;
    void key_down_event(int& key_code, int shift) override;
    int access_key() const override;
    void access_key_pressed() override;

private:
    std::string m_caption;
    bool m_value;
};

}
