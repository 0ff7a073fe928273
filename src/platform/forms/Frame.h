#pragma once

#include "platform/forms/Control.h"

#include <string>

namespace forms {

// A frame groups controls: hiding or disabling it hides or disables what it
// contains, and its option buttons form one group.
class Frame : public Control {
public:
    Frame(Form& form, const Design& design);

    const std::string& caption() const { return m_caption; }
    void set_caption(std::string caption);
    int border_style() const { return m_border_style; }

    bool is_container() const override { return true; }
    bool takes_focus() const override { return false; }

protected:
    int access_key() const override;
    void access_key_pressed() override;

private:
    std::string m_caption;
    int m_border_style;
};

}
