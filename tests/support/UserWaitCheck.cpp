// Linked into every test program: a test fails when the program waits for
// the user (a box, a dialog, a modal window, a pop-up menu) while one of its
// connections holds a transaction open. Another copy of the program on the
// same site would be kept waiting, or refused, for as long as the user
// takes to answer, and a program killed meanwhile would lose the work.

#include <gtest/gtest.h>

#include "platform/dao/HeldTransactions.h"
#include "platform/forms/Driver.h"

namespace keldor::testing {

namespace {

std::string held_text(const std::vector<dao::HeldTransaction>& held)
{
    std::string text;
    for (const dao::HeldTransaction& transaction : held)
        text += std::string(text.empty() ? "" : ", ") + (transaction.writes ? "a write on " : "a read on ")
            + transaction.path;
    return text;
}

void check_wait(const std::string& what)
{
    const std::vector<dao::HeldTransaction> held = dao::HeldTransactions();
    if (!held.empty())
        ADD_FAILURE() << "\"" << what << "\" waits for the user while a transaction is held: " << held_text(held);
}

class InstallCheck : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { forms::set_user_wait_watcher(check_wait); }
    void OnTestEnd(const ::testing::TestInfo&) override { forms::set_user_wait_watcher({}); }
};

[[maybe_unused]] const bool g_installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new InstallCheck);
    return true;
}();

}

}
