#pragma once

#include "platform/forms/Types.h"

#include <QObject>

#include <functional>
#include <map>

class QAction;
class QMenu;
class QMenuBar;

namespace forms {
class Form;
class Menu;
}

namespace qtview {

// The window's menu bar, built from its Menu controls: a top-level menu is
// a title in the bar (a hidden one is kept for pop-ups), its entries are
// actions, and an entry with entries of its own opens a sub-menu.
class MenuBar : public QObject {
public:
    MenuBar(forms::Form& form, QMenuBar& bar);

    void rebuild();
    void sync(forms::Menu& menu, forms::Property property);
    // Whether any top-level menu shows in the bar.
    bool has_visible_menus() const;
    // Whether Alt+key opens a menu of the bar (the bar then takes the key).
    bool has_access_key(int key_code) const;
    void detach() { m_detached = true; }

    // A pop-up menu built from `menu`'s entries; the chosen entry, or nullptr.
    static forms::Menu* popup(forms::Menu& menu);

private:
    static void fill(QMenu& menu, forms::Menu& model, std::map<const forms::Menu*, QAction*>* actions,
        const std::function<void(forms::Menu&)>& chosen);
    static void apply(QAction& action, const forms::Menu& menu);

    forms::Form& m_form;
    QMenuBar& m_bar;
    std::map<const forms::Menu*, QAction*> m_actions;
    bool m_detached = false;
};

}
