#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/Picture.h"

#include <string>

namespace forms {

// A push button. "&" in the caption marks its access key. A window has at
// most one Default button (Enter clicks it) and one Cancel button (Esc clicks
// it); making a button Default or Cancel takes the role from the other.
class CommandButton : public Control {
public:
    CommandButton(Form& form, const Design& design);
    ~CommandButton() override;

    const std::string& caption() const { return m_caption; }
    void set_caption(std::string caption);
    bool is_default() const;
    void set_default(bool on);
    bool is_cancel() const;
    void set_cancel(bool on);
    const Picture& picture() const { return m_picture; }
    void set_picture(Picture picture);
    int style() const { return m_style; } // 0 standard, 1 graphical

protected:
    void key_up_event(int key_code, int shift) override;
    int access_key() const override;
    void access_key_pressed() override;

private:
    std::string m_caption;
    Picture m_picture;
    int m_style;
};

// The upper-case access key of a caption ("E&xit" gives 'X'), 0 when none;
// "&&" is a literal ampersand.
int access_key_of(const std::string& caption);

}
