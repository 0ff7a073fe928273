#pragma once

#include "platform/forms/Control.h"

#include <string>

namespace forms {

// A caption on the window. It never takes the focus; its access key passes
// the focus to the next control in tab order. With use_mnemonic off the "&"
// is shown literally and gives no access key.
class Label : public Control {
public:
    Label(Form& form, const Design& design);

    const std::string& caption() const { return m_caption; }
    void set_caption(std::string caption);
    int alignment() const { return m_alignment; } // 0 left, 1 right, 2 centre
    void set_alignment(int alignment);
    bool auto_size() const { return m_auto_size; }
    int back_style() const { return m_back_style; } // 0 transparent, 1 opaque
    void set_back_style(int style);
    int border_style() const { return m_border_style; } // 0 none, 1 single
    bool use_mnemonic() const { return m_use_mnemonic; }
    void set_use_mnemonic(bool on);

    bool takes_focus() const override { return false; }

protected:
    int access_key() const override;
    void access_key_pressed() override;

private:
    std::string m_caption;
    int m_alignment;
    bool m_auto_size;
    int m_back_style;
    int m_border_style;
    bool m_use_mnemonic;
};

}
