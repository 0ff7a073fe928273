#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"

namespace com {

// Outside classes are created by program identifier, as late binding does it:
// the caller names a class, the registry hands back a fresh object or the
// error a missing class raises. Identifiers match without regard to case,
// since callers spell the same class differently ("TolVek.clsMain",
// "tolvek.clsmain").

using Factory = std::function<std::shared_ptr<vb::Object>()>;

// Registers (or replaces) the class behind a program identifier.
void register_class(std::string_view progid, Factory factory);
void unregister_class(std::string_view progid);
bool is_registered(std::string_view progid);

// A fresh object of the class; error 429 when nothing is registered under the
// identifier. A factory may raise its own error (a class that fails to start).
std::shared_ptr<vb::Object> CreateObject(std::string_view progid);

// Error 438, what a call of a member the object does not have raises.
[[noreturn]] void raise_not_supported();

// CreateObject followed by the interface the caller is about to use; an
// object without that interface fails as its first member call would.
template<typename Interface>
std::shared_ptr<Interface> create(std::string_view progid)
{
    auto object = std::dynamic_pointer_cast<Interface>(CreateObject(progid));
    if (!object)
        raise_not_supported();
    return object;
}

// Registers a class for the life of the scope and puts back whatever was
// registered before (or nothing). Tests use it to install fakes.
class ScopedClass {
public:
    ScopedClass(std::string progid, Factory factory);
    ~ScopedClass();
    ScopedClass(const ScopedClass&) = delete;
    ScopedClass& operator=(const ScopedClass&) = delete;

private:
    std::string m_progid;
    Factory m_previous;
};

// Removes a class for the life of the scope: the "not installed" case.
class ScopedAbsence {
public:
    explicit ScopedAbsence(std::string progid);
    ~ScopedAbsence();
    ScopedAbsence(const ScopedAbsence&) = delete;
    ScopedAbsence& operator=(const ScopedAbsence&) = delete;

private:
    std::string m_progid;
    Factory m_previous;
};

// The factory currently registered, empty when none; for the scopes above.
Factory registered_factory(std::string_view progid);

}
