/*
 * Checks that objects are made by program identifier from whatever class is registered at that
 * moment. The tests put fakes or absences in place through scoped objects, create through
 * com::create or com::CreateObject, then compare the error number raised or the calls kept by the
 * shared Script.
 */
#include <gtest/gtest.h>

#include "platform/com/ComObject.h"
#include "platform/com/HostLibrary.h"
#include "platform/com/SiblingAddIns.h"
#include "platform/com/fakes/FakeHostLibrary.h"
#include "platform/com/fakes/FakeSiblings.h"

namespace {

using com::fakes::FakeClass;
using com::fakes::FakeContacts;
using com::fakes::FakeHostLibraryClass;

// Gives 0 when nothing is raised, so expecting another number also proves that the statement
// failed. Only vb::Error is caught; another exception goes on to the test.
long error_number_of(const std::function<void()>& statement)
{
    try {
        statement();
    } catch (const vb::Error& error) {
        return error.number();
    }
    return 0;
}

TEST(ComTest, CreatesByProgramIdWithoutRegardToCase)
{
    FakeClass<FakeContacts> contacts("brisvane.clsMain");
    for (const char* spelling : { "brisvane.clsMain", "BRISVANE.CLSMAIN", "Brisvane.ClsMain" }) {
        SCOPED_TRACE(spelling);
        EXPECT_NE(com::create<com::ContactsAddIn>(spelling), nullptr);
    }
    // The script outlives the objects and FakeObject's constructor records "<create>", so three
    // spellings leave three entries.
    EXPECT_EQ(contacts.script->calls_of("<create>").size(), 3u);
}

TEST(ComTest, NothingRegisteredRaises429)
{
    EXPECT_EQ(error_number_of([] { com::CreateObject("nosuch.clsMain"); }), 429);
    com::ScopedAbsence absent("tolvek.clsMain");
    EXPECT_EQ(error_number_of([] { com::create<com::InventoryAddIn>("TolVek.clsMain"); }), 429);
}

TEST(ComTest, AnObjectWithoutTheInterfaceFailsAsAMissingMember)
{
    FakeClass<FakeContacts> contacts("brisvane.clsMain");
    // The class is registered, so the error is 438 for the interface and not 429 for the class.
    EXPECT_EQ(error_number_of([] { com::create<com::MailAddIn>("brisvane.clsMain"); }), 438);
}

TEST(ComTest, ScopesPutBackWhatWasRegisteredBefore)
{
    {
        FakeClass<FakeContacts> outer("brisvane.clsMain");
        {
            // Same identifier in other letter case, so it hides the outer class until the scope
            // ends.
            FakeHostLibraryClass inner("BRISVANE.clsMain");
            EXPECT_NE(com::create<com::HostLibrary>("brisvane.clsMain"), nullptr);
            com::ScopedAbsence absent("brisvane.clsmain");
            EXPECT_FALSE(com::is_registered("brisvane.clsMain"));
        }
        EXPECT_NE(com::create<com::ContactsAddIn>("brisvane.clsMain"), nullptr);
    }
    EXPECT_FALSE(com::is_registered("brisvane.clsMain"));
}

TEST(ComTest, ACreationThatFailsPassesItsErrorOn)
{
    FakeHostLibraryClass host(com::kHostLibraryProgId);
    host.script->fail("<create>", 70, "Permission denied");
    EXPECT_EQ(error_number_of([] { com::CreateObject("mivolib.clsmivo"); }), 70);
}

TEST(ComTest, FakesRecordCallsAnswerAndFailAsScripted)
{
    FakeHostLibraryClass host(com::kHostLibraryProgId);
    host.script->answer("ecode", "XYZ");
    host.script->fail_once("writeLog", 2);
    {
        auto lib = com::create<com::HostLibrary>(com::kHostLibraryProgId);
        lib->BSLMS("A");
        EXPECT_EQ(lib->ecode("x"), "XYZ");
        lib->writeLog("one", "u");
        // The second writeLog raises fail_once's default number, 5; the first and third go
        // through.
        EXPECT_EQ(error_number_of([&] { lib->writeLog("two", "u"); }), 5);
        lib->writeLog("three", "u");
    }
    // The failed call is listed too, because Script::call records before it raises. The inner
    // block ends first, so that "<release>" is there.
    const std::vector<std::string> expected { "<create>", "BSLMS", "ecode", "writeLog", "writeLog",
        "writeLog", "<release>" };
    EXPECT_EQ(host.script->members(), expected);
    EXPECT_EQ(vb::text_of(host.script->calls_of("writeLog")[2].args[0]), "three");
}

}
