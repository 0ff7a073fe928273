#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/ComObject.h"
#include "platform/vb/Variant.h"

namespace com::fakes {

// One call on a fake object. Creation and release are recorded too, as the
// members "<create>" and "<release>", so tests can check that every use gets
// a fresh object and lets it go.
struct Call {
    int object {}; // 1 for the first object made from the script
    std::string member;
    std::vector<vb::Variant> args;
};

// What the fakes of one class answer, and the record of what they were asked.
// Shared by every object the class makes, because callers make a fresh object
// per use.
class Script {
public:
    // Every later call of the member answers this value.
    void answer(const std::string& member, vb::Variant value);
    // Answers computed from the arguments.
    void answer_with(const std::string& member,
        std::function<vb::Variant(const std::vector<vb::Variant>&)> answer);
    // Every later call of the member raises; "<create>" makes creation fail.
    void fail(const std::string& member, long number = 5,
        std::string description = "Invalid procedure call or argument");
    // Only the n-th call (1-based) of the member raises.
    void fail_once(const std::string& member, int nth, long number = 5,
        std::string description = "Invalid procedure call or argument");

    // Records the call, raises when told to, and answers (Empty by default).
    vb::Variant call(int object, const std::string& member, std::vector<vb::Variant> args = {});
    int next_object() { return ++m_objects; }

    const std::vector<Call>& calls() const { return m_calls; }
    // The members called, in order, "<create>" and "<release>" included.
    std::vector<std::string> members() const;
    // The calls of one member.
    std::vector<Call> calls_of(const std::string& member) const;
    void clear() { m_calls.clear(); }

private:
    struct Failure {
        long number;
        std::string description;
        int nth; // 0: every call
    };
    std::vector<Call> m_calls;
    std::map<std::string, std::function<vb::Variant(const std::vector<vb::Variant>&)>> m_answers;
    std::map<std::string, Failure> m_failures;
    std::map<std::string, int> m_counts;
    int m_objects { 0 };
};

// Base of every fake object: numbers itself and records its creation and
// release.
class FakeObject {
public:
    explicit FakeObject(std::shared_ptr<Script> script)
        : m_script(std::move(script))
        , m_id(m_script->next_object())
    {
        m_script->call(m_id, "<create>");
    }
    virtual ~FakeObject()
    {
        try {
            m_script->call(m_id, "<release>");
        } catch (...) {
            // A release told to fail has nothing to refuse here.
        }
    }
    FakeObject(const FakeObject&) = delete;
    FakeObject& operator=(const FakeObject&) = delete;

protected:
    vb::Variant record(const std::string& member, std::vector<vb::Variant> args = {})
    {
        return m_script->call(m_id, member, std::move(args));
    }

private:
    std::shared_ptr<Script> m_script;
    int m_id;
};

// Registers a fake class under a program identifier for the life of the
// scope. script->fail("<create>") makes its creation fail.
template<typename Fake>
class FakeClass {
public:
    explicit FakeClass(std::string progid, std::shared_ptr<Script> script = std::make_shared<Script>())
        : script(script)
        , m_scope(std::move(progid), [script] { return std::make_shared<Fake>(script); })
    {
    }

    std::shared_ptr<Script> script;

private:
    ScopedClass m_scope;
};

}
