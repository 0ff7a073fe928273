#pragma once

#include "platform/forms/Control.h"

#include <string>
#include <vector>

namespace forms {

// A menu or menu entry. Entries name their menu as container; the caption
// "-" makes a separator. A pop-up menu is shown with Form::popup_menu.
class Menu : public Control {
public:
    Menu(Form& form, const Design& design);

    const std::string& caption() const { return m_caption; }
    void set_caption(std::string caption);
    bool checked() const { return m_checked; }
    void set_checked(bool on);
    bool is_separator() const { return m_caption == "-"; }
    // The entries of this menu, in declaration order.
    std::vector<Menu*> items() const;

    bool is_container() const override { return true; }
    bool takes_focus() const override { return false; }

private:
    std::string m_caption;
    bool m_checked;
};

}
