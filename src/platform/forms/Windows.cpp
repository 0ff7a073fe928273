/*
 * Keeps the loaded windows, the order in which they were activated and the closed ones awaiting
 * destruction, in one registry. adopt_instance takes ownership, runs the type's connectors and
 * loads the window. retire later moves it to a second list without destroying it, and
 * release_unloaded or release_closed ends its life. The activation list holds bare pointers, so a
 * window must leave it through deactivate before it is destroyed.
 */
#include "platform/forms/Windows.h"

#include "platform/forms/Driver.h"
#include "platform/forms/WindowsInternal.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

namespace forms {

namespace {

// A window with the handler depth it was loaded at.
struct Loaded {
    std::type_index type;
    std::unique_ptr<Form> form;
    int depth;
};

struct Registry {
    std::vector<Loaded> loaded;
    std::vector<Loaded> retired;
    std::map<std::type_index, std::vector<std::function<void(Form&)>>> connectors;
    std::vector<Form*> activation; // shown windows, the active one last
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

}

void WindowsAccess::load(Form& form)
{
    form.load();
}

void WindowsAccess::drop(Form& form)
{
    // Walks a copy, so the loop holds even if a control's unloading alters the window's own list.
    for (Control* control : std::vector<Control*>(form.m_controls))
        control->window_unloading();
    form.m_visible = false;
    form.m_modal = false;
    form.m_loaded = false;
}

namespace detail {

Form* loaded_instance(std::type_index type)
{
    for (auto& entry : registry().loaded)
        if (entry.type == type)
            return entry.form.get();
    return nullptr;
}

Form& adopt_instance(std::type_index type, std::unique_ptr<Form> form)
{
    Form& result = *form;
    // Registered before the connectors and the load run, so that code they call finds this
    // instance through loaded_instance. Without a driver the depth is 0.
    registry().loaded.push_back({ type, std::move(form), has_driver() ? driver().handler_depth() : 0 });
    auto connectors = registry().connectors.find(type);
    // The connectors come before the load, so handlers they attach are in place for it. They are
    // copied because one that calls add_connector for this type would grow the vector being
    // walked.
    if (connectors != registry().connectors.end())
        for (auto& connector : std::vector(connectors->second))
            connector(result);
    WindowsAccess::load(result);
    return result;
}

void add_connector(std::type_index type, std::function<void(Form&)> connector)
{
    // A window already loaded is connected at once; the connector is stored as well, for instances
    // adopted later.
    if (Form* form = loaded_instance(type))
        connector(*form);
    registry().connectors[type].push_back(std::move(connector));
}

void activate(Form& form)
{
    auto& stack = registry().activation;
    if (!stack.empty() && stack.back() == &form)
        return;
    Form* previous = stack.empty() ? nullptr : stack.back();
    // With A, B, C in the list, activating A gives B, C, A. The list is settled before the
    // handlers run, so active_form already answers the new window in them.
    std::erase(stack, &form);
    stack.push_back(&form);
    if (previous && previous->on_deactivate)
        previous->on_deactivate();
    if (form.on_activate)
        form.on_activate();
}

void deactivate(Form& form)
{
    auto& stack = registry().activation;
    // Noted before the erase, since only the active window's leaving runs handlers; one further
    // down just drops out.
    bool was_active = !stack.empty() && stack.back() == &form;
    std::erase(stack, &form);
    if (!was_active)
        return;
    if (form.on_deactivate && form.loaded())
        form.on_deactivate();
    // The window under it becomes active again, as when a modal window closes.
    if (!stack.empty() && stack.back()->on_activate)
        stack.back()->on_activate();
}

void retire(Form& form)
{
    auto& loaded = registry().loaded;
    auto it = std::find_if(loaded.begin(), loaded.end(), [&](const Loaded& entry) { return entry.form.get() == &form; });
    if (it == loaded.end())
        return;
    // Only the owning pointer moves; the Form keeps its address, so references to it stay good.
    registry().retired.push_back(std::move(*it));
    loaded.erase(it);
}

}

std::vector<Form*> loaded_forms()
{
    std::vector<Form*> result;
    for (auto& entry : registry().loaded)
        result.push_back(entry.form.get());
    return result;
}

Form* active_form()
{
    auto& stack = registry().activation;
    return stack.empty() ? nullptr : stack.back();
}

Form* active_form_after(const Form& leaving)
{
    auto& stack = registry().activation;
    // From the most recently activated back: with A, B, C, leaving C gives B, and leaving A gives
    // C.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (*it != &leaving)
            return *it;
    return nullptr;
}

void send_keys(std::string_view text)
{
    if (Form* form = active_form())
        form->type_text(text);
}

int release_unloaded(int depth)
{
    auto& retired = registry().retired;
    // The entries to keep go to the front. At depth 2, windows loaded at depths 1 and 2 stay and
    // one loaded at 3 goes; at depth 0 all go.
    const auto going = std::stable_partition(retired.begin(), retired.end(),
        [depth](const Loaded& entry) { return depth > 0 && entry.depth <= depth; });
    // Moved out first: a window's going must not find the list half changed.
    std::vector<Loaded> gone(std::make_move_iterator(going), std::make_move_iterator(retired.end()));
    retired.erase(going, retired.end());
    // The count is taken first; the windows are destroyed as the local vector goes out of scope.
    return static_cast<int>(gone.size());
}

void release_closed(Form& form)
{
    auto& retired = registry().retired;
    const auto it
        = std::find_if(retired.begin(), retired.end(), [&](const Loaded& entry) { return entry.form.get() == &form; });
    if (it == retired.end())
        return;
    // Moved out first: a window's going must not find the list half changed.
    const Loaded gone = std::move(*it);
    retired.erase(it);
    // The window is still alive here, held by the local entry until the function returns, so the
    // driver gets a valid reference.
    if (has_driver())
        driver().form_released(form);
}

void reset_windows()
{
    Registry& r = registry();
    for (auto& entry : r.loaded) {
        WindowsAccess::drop(*entry.form);
        r.retired.push_back(std::move(entry));
    }
    r.loaded.clear();
    // The activation pointers go before the windows they point to, which are destroyed when the
    // retired list is cleared last.
    r.activation.clear();
    r.connectors.clear();
    r.retired.clear();
}

}
