/*
 * Keeps one process-wide map from program identifiers to factories and creates objects through it.
 * CreateObject copies the factory out before running it, and raises the same error for a missing
 * factory as for one that returns null. The scope types save the registered factory when built and
 * restore it when destroyed, so scopes over one identifier must end in reverse order.
 */
#include "platform/com/ComObject.h"

#include <map>

#include "platform/vb/Strings.h"

namespace com {

namespace {

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return vb::compare_ignore_case(a, b) < 0;
    }
};

std::map<std::string, Factory, CaseInsensitiveLess>& classes()
{
    static std::map<std::string, Factory, CaseInsensitiveLess> registry;
    return registry;
}

void restore(const std::string& progid, const Factory& previous)
{
    // An empty factory means nothing was registered; storing it would make is_registered answer
    // true for an absent class.
    if (previous)
        register_class(progid, previous);
    else
        unregister_class(progid);
}

}

void register_class(std::string_view progid, Factory factory)
{
    classes()[std::string(progid)] = std::move(factory);
}

void unregister_class(std::string_view progid)
{
    classes().erase(std::string(progid));
}

bool is_registered(std::string_view progid)
{
    return classes().contains(std::string(progid));
}

Factory registered_factory(std::string_view progid)
{
    auto it = classes().find(std::string(progid));
    return it == classes().end() ? Factory {} : it->second;
}

std::shared_ptr<vb::Object> CreateObject(std::string_view progid)
{
    auto factory = registered_factory(progid);
    if (!factory)
        vb::raise(vb::errc::kCannotCreateObject, "ActiveX component can't create object");
    auto object = factory();
    if (!object)
        vb::raise(vb::errc::kCannotCreateObject, "ActiveX component can't create object");
    return object;
}

void raise_not_supported()
{
    vb::raise(438, "Object doesn't support this property or method");
}

// m_progid is declared before m_previous, so it is ready for the lookup, which reads the old
// factory before the body replaces it.
ScopedClass::ScopedClass(std::string progid, Factory factory)
    : m_progid(std::move(progid))
    , m_previous(registered_factory(m_progid))
{
    register_class(m_progid, std::move(factory));
}

ScopedClass::~ScopedClass() { restore(m_progid, m_previous); }

ScopedAbsence::ScopedAbsence(std::string progid)
    : m_progid(std::move(progid))
    , m_previous(registered_factory(m_progid))
{
    unregister_class(m_progid);
}

ScopedAbsence::~ScopedAbsence() { restore(m_progid, m_previous); }

}
