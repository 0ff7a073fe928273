/*
 * Holds the scripted behaviour of fakes and the log of their calls. Script::call looks up failures
 * and answers by member name, with at most one of each per member, so setting another replaces the
 * former.
 */
#include "platform/com/fakes/Script.h"

#include "platform/vb/Error.h"

namespace com::fakes {

void Script::answer(const std::string& member, vb::Variant value)
{
    m_answers[member] = [value](const std::vector<vb::Variant>&) { return value; };
}

void Script::answer_with(const std::string& member,
    std::function<vb::Variant(const std::vector<vb::Variant>&)> answer)
{
    m_answers[member] = std::move(answer);
}

void Script::fail(const std::string& member, long number, std::string description)
{
    m_failures[member] = { number, std::move(description), 0 };
}

void Script::fail_once(const std::string& member, int nth, long number, std::string description)
{
    m_failures[member] = { number, std::move(description), nth };
}

vb::Variant Script::call(int object, const std::string& member, std::vector<vb::Variant> args)
{
    // Logged and counted before anything can raise, so failed calls show in the record.
    m_calls.push_back({ object, member, args });
    // Counts run across the script's objects, and clear() does not reset them: after one call,
    // fail_once with nth 2 hits the next.
    const int count = ++m_counts[member];
    // A failure that applies wins over an answer for the same member.
    if (auto failure = m_failures.find(member); failure != m_failures.end()) {
        if (failure->second.nth == 0 || failure->second.nth == count)
            vb::raise(failure->second.number, failure->second.description, "FakeClass");
    }
    if (auto answer = m_answers.find(member); answer != m_answers.end())
        return answer->second(args);
    return {};
}

std::vector<std::string> Script::members() const
{
    std::vector<std::string> names;
    for (const auto& call : m_calls)
        names.push_back(call.member);
    return names;
}

std::vector<Call> Script::calls_of(const std::string& member) const
{
    std::vector<Call> found;
    for (const auto& call : m_calls) {
        if (call.member == member)
            found.push_back(call);
    }
    return found;
}

}
