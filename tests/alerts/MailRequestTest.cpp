/*
 * Checks the building of the argument list for the mail add-in and the reading of its answer.
 * BuildMailRequest fills fixed positions from the message and the shared state, so a value moved
 * by one place would be taken for something else.
 */
#include "AlertsFixture.h"

#include "alerts/MailRequest.h"
#include "platform/win/WindowsServices.h"

namespace alerts::testing {
namespace {

class MailRequestTest : public AlertsFixture {
};

TEST_F(MailRequestTest, FoldersEndInOneBackslash)
{
    // An empty folder still gives one backslash, and one already there is not doubled.
    const std::pair<const char*, const char*> cases[] = { { "", "\\" }, { "M:\\mail", "M:\\mail\\" },
        { "M:\\mail\\", "M:\\mail\\" }, { "\\\\srv\\x", "\\\\srv\\x\\" } };
    for (const auto& [folder, argument] : cases)
        EXPECT_EQ(FolderArgument(folder), argument) << folder;
}

TEST_F(MailRequestTest, PositionsOfTextAndHtmlRequests)
{
    auto& s = services::state();
    s.account.gUserEMail = "me@site.org";
    s.flags.gSiteName = "";
    MailMessage notice { "PUMP-7", "MARY", "mary@site.org", "Subject", "<b>body</b>", 0, std::nullopt };
    auto r = BuildMailRequest(notice);
    ASSERT_EQ(r.size(), 20u);
    const std::vector<std::string> expected { "HAV42", "M:\\mail\\", "L:\\log\\", "KELDORAN", "PUMP-7", "JSMITH",
        "J. SMITH", "me@site.org", win::GetComputerNameText(), "", "NORMAL", "MARY", "mary@site.org",
        "me@site.org", "me@site.org", "", "", "Subject", "<b>body</b>", "0" };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(vb::text_of(r[i]), expected[i]) << "position " << i + 1;
    // The text comparison above cannot tell the number 0 from the string "0", so the type is
    // checked by itself.
    EXPECT_EQ(r[19].type(), vb::Variant::integer(0).type());

    MailMessage html { "Equipment ID X", "a@b", "a@b", "Equipment ID X", "C:\\p\\tbltmp.htm", 1,
        std::array<std::string, 5> { "1", "2", "", "", "" } };
    r = BuildMailRequest(html);
    // The five optional texts follow the usual 20, at indexes 20 to 24. Empty ones are kept, so
    // the length is 25 although two are filled.
    ASSERT_EQ(r.size(), 25u);
    EXPECT_EQ(vb::text_of(r[19]), "1");
    EXPECT_EQ(vb::text_of(r[20]), "1");
    EXPECT_EQ(vb::text_of(r[21]), "2");
    EXPECT_EQ(vb::text_of(r[24]), "");
}

TEST_F(MailRequestTest, OnlyABlankAnswerMeansSent)
{
    EXPECT_TRUE(MailWasSent(""));
    EXPECT_TRUE(MailWasSent("   "));
    EXPECT_TRUE(MailWasSent(vb::Variant()));
    // Text in the answer is the reason for the refusal, which NotSentText puts in brackets.
    EXPECT_FALSE(MailWasSent("Relay refused"));
    EXPECT_EQ(NotSentText("Relay refused"), "E-Mail was not sent successfully.\r\n(Relay refused)");
}

}
}
