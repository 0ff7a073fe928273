#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/Observer.h"
#include "platform/vb/Error.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace forms {

// A control array: controls of one kind sharing a name, told apart by
// Index. Members are declared with their design values, and more can be
// loaded at run time (VB's Load Image1(n)), each a copy of the lowest
// member, hidden until shown.
template<typename T>
class ControlArray {
public:
    ControlArray(Form& form, std::string name)
        : m_form(form)
        , m_name(std::move(name))
    {
    }

    const std::string& name() const { return m_name; }

    // A design-time member; design.index must be >= 0.
    T& add(Design design)
    {
        design.name = m_name;
        if (design.index < 0)
            throw std::logic_error("control array member " + m_name + " needs an index");
        T& control = m_form.template add<T>(std::move(design));
        m_members[control.index()] = &control;
        connect_one(control);
        return control;
    }

    // Element by index; error 340 when there is none.
    T& operator()(int index) const
    {
        auto it = m_members.find(index);
        if (it == m_members.end())
            vb::raise(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
        return *it->second;
    }

    bool exists(int index) const { return m_members.count(index) != 0; }
    int count() const { return static_cast<int>(m_members.size()); }
    int lbound() const { return m_members.empty() ? 0 : m_members.begin()->first; }
    int ubound() const { return m_members.empty() ? 0 : m_members.rbegin()->first; }

    std::vector<T*> members() const
    {
        std::vector<T*> result;
        for (const auto& [index, control] : m_members)
            result.push_back(control);
        return result;
    }

    // Loads a new member at run time, a hidden copy of the lowest member.
    // Error 360 when the index is taken, 340 when there is no member to copy.
    T& load(int index)
    {
        if (exists(index))
            vb::raise(360, "Object already loaded");
        if (m_members.empty())
            vb::raise(340, "Control array element '0' doesn't exist");
        Design design = m_members.begin()->second->current_design();
        design.index = index;
        design.visible = false;
        design.tab_index = -1;
        T& control = m_form.template add<T>(std::move(design));
        m_members[index] = &control;
        m_loaded_at_run_time.push_back(index);
        connect_one(control);
        m_form.notify_added(control);
        return control;
    }

    // Unloads a member loaded at run time; error 362 for design members.
    void unload(int index)
    {
        T& control = (*this)(index);
        auto it = std::find(m_loaded_at_run_time.begin(), m_loaded_at_run_time.end(), index);
        if (it == m_loaded_at_run_time.end())
            vb::raise(362, "Can't unload controls created at design time");
        m_loaded_at_run_time.erase(it);
        m_members.erase(index);
        m_form.retire(control);
    }

    // Connects handlers to every member, now and to those loaded later.
    void connect(std::function<void(T&)> connector)
    {
        for (auto& [index, control] : m_members)
            connector(*control);
        m_connectors.push_back(std::move(connector));
    }

private:
    void connect_one(T& control)
    {
        for (auto& connector : m_connectors)
            connector(control);
    }

    Form& m_form;
    std::string m_name;
    std::map<int, T*> m_members;
    std::vector<int> m_loaded_at_run_time;
    std::vector<std::function<void(T&)>> m_connectors;
};

template<typename T>
ControlArray<T>& Form::add_array(std::string name)
{
    auto array = std::make_shared<ControlArray<T>>(*this, std::move(name));
    ControlArray<T>& result = *array;
    m_arrays.push_back(std::move(array));
    return result;
}

}
