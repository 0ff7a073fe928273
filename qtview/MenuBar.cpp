/*
 * Mirrors a form's menus in a Qt menu bar and shows pop-up menus built from the same model. A
 * rebuild creates the actions and records them by model menu; later changes are applied to the
 * recorded action, or cause another rebuild when it no longer fits. Choices go back to the model
 * through a callback, which differs between bar and pop-up.
 */
#include "qtview/MenuBar.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"
#include "qtview/Convert.h"
#include "qtview/ModelCall.h"

#include <QCursor>
#include <QMenu>
#include <QMenuBar>

namespace qtview {

MenuBar::MenuBar(forms::Form& form, QMenuBar& bar)
    : QObject(&bar)
    , m_form(form)
    , m_bar(bar)
{
}

void MenuBar::rebuild()
{
    m_bar.clear();
    m_actions.clear();
    auto chosen = [this](forms::Menu& menu) {
        // Tested at the click, not when the menu is built, since the bar may have been detached in
        // between.
        if (!m_detached)
            model_call([&] { menu.user_click(); });
    };
    for (forms::Control* control : m_form.controls()) {
        auto* menu = dynamic_cast<forms::Menu*>(control);
        // Menus with a container are reached through their parent in fill.
        if (!menu || menu->container())
            continue;
        QMenu* sub = m_bar.addMenu(qstr(menu->caption()));
        m_actions[menu] = sub->menuAction();
        apply(*sub->menuAction(), *menu);
        fill(*sub, *menu, &m_actions, chosen);
    }
}

void MenuBar::fill(QMenu& menu, forms::Menu& model, std::map<const forms::Menu*, QAction*>* actions,
    const std::function<void(forms::Menu&)>& chosen)
{
    for (forms::Menu* item : model.items()) {
        QAction* action = nullptr;
        if (item->is_separator()) {
            action = menu.addSeparator();
        } else if (!item->items().empty()) {
            QMenu* sub = menu.addMenu(qstr(item->caption()));
            action = sub->menuAction();
            fill(*sub, *item, actions, chosen);
        } else {
            action = menu.addAction(qstr(item->caption()));
            // The callback is captured by value because the connection outlives the caller's local
            // lambda.
            QObject::connect(action, &QAction::triggered, &menu, [item, chosen] { chosen(*item); });
        }
        apply(*action, *item);
        if (actions)
            (*actions)[item] = action;
    }
}

void MenuBar::apply(QAction& action, const forms::Menu& menu)
{
    if (!menu.is_separator())
        action.setText(qstr(menu.caption()));
    // Checkable follows checked, as Qt ignores setChecked(true) on an action that isn't checkable.
    action.setCheckable(menu.checked());
    action.setChecked(menu.checked());
    action.setEnabled(menu.enabled());
    action.setVisible(menu.visible());
}

void MenuBar::sync(forms::Menu& menu, forms::Property property)
{
    if (m_detached)
        return;
    auto it = m_actions.find(&menu);
    // An existing action can't simply be updated here: a separator was made without a click
    // connection.
    bool separator_changed = it != m_actions.end() && it->second->isSeparator() != menu.is_separator();
    if (it == m_actions.end() || separator_changed) {
        rebuild();
        return;
    }
    (void)property;
    apply(*it->second, menu);
}

bool MenuBar::has_visible_menus() const
{
    // The map holds items of every level, so the container test picks out the bar's own titles.
    for (const auto& [menu, action] : m_actions)
        if (!menu->container() && menu->visible())
            return true;
    return false;
}

bool MenuBar::has_access_key(int key_code) const
{
    for (const auto& [menu, action] : m_actions)
        if (!menu->container() && menu->visible() && menu->enabled() && forms::access_key_of(menu->caption()) == key_code)
            return true;
    return false;
}

forms::Menu* MenuBar::popup(forms::Menu& menu)
{
    QMenu shown;
    forms::Menu* result = nullptr;
    // No action map is passed, so m_actions keeps pointing at the bar's actions, not at ones that
    // die with this menu. The choice is returned without being clicked, null if the menu closes
    // without one.
    fill(shown, menu, nullptr, [&result](forms::Menu& item) { result = &item; });
    shown.exec(QCursor::pos());
    return result;
}

}
