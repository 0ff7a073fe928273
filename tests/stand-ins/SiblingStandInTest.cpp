#include <gtest/gtest.h>

#include "StandInFixture.h"
#include "support/MailFolder.h"
#include "platform/com/ComObject.h"
#include "platform/dao/Database.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Error.h"
#include "stand-ins/addins/SiblingClasses.h"
#include "stand-ins/hostlib/ReferenceCode.h"

namespace standins::testing {

namespace {

// These codes go into every sibling's configuration, and a call has to give the matching one back.
// The override test spells its code out as a literal, so a change here has to be made there too.
constexpr const char* kOverride = "$123456";
constexpr const char* kCheckOut = "CHK123";
constexpr const char* kAccess = "AB12C";

// Keeps the ids of the classes a test registered and takes them back at its end, since their
// configuration points into this test's own folders.
class SiblingStandInTest : public StandInFixture {
protected:
    // Creates the sibling's files as well as describing them. The data folder is the sibling's
    // folder name plus "/data" under the root, a path that run builds again by itself, so the two
    // have to stay alike.
    SiblingConfig config_of(Sibling sibling)
    {
        const std::string data = folder(std::string(folder_name(sibling)) + "/data");
        create_sibling_files(sibling, data);
        return { data, (root / folder_name(sibling)).string(), kOverride, kCheckOut, kAccess };
    }

    // The class is registered first because create finds it by its id. The id is noted in between,
    // so the destructor unregisters it even if create throws.
    template<typename Interface>
    std::shared_ptr<Interface> make(Sibling sibling)
    {
        register_sibling(sibling, config_of(sibling));
        m_registered.push_back(prog_id(sibling));
        return com::create<Interface>(prog_id(sibling));
    }

    // Opens the database only for this one statement and closes it again, so the row is in place
    // before the add-in looks. dbFailOnError turns a statement that fails into an error here,
    // instead of a puzzling answer from the add-in later.
    void run(Sibling sibling, const std::string& file, const std::string& sql, const dao::Params& params = {})
    {
        auto db = dao::OpenDatabase((root / folder_name(sibling) / "data" / file).string());
        db.Execute(sql, dao::dbFailOnError, params);
        db.Close();
    }

    ~SiblingStandInTest() override
    {
        for (const auto& id : m_registered)
            com::unregister_class(id);
    }

private:
    std::vector<std::string> m_registered;
};

// Only the opening of each query is checked, not its rows: a table or column that is missing makes
// it throw, while an empty table passes.
TEST_F(SiblingStandInTest, EachSiblingHasTheTablesTheAddInReads)
{
    struct Case {
        Sibling sibling;
        const char* file;
        const char* query;
    };
    // The brackets are needed: without them E-Mail would read as a subtraction, and desc is a
    // reserved word of SQL.
    const Case cases[] = {
        { Sibling::Contacts, "gMatrix.mdb", "SELECT Company_Name, EMail, Vendor_Number FROM Listing" },
        { Sibling::Contacts, "gMatrix.mdb", "SELECT vnum, Name, Title, [E-Mail] FROM matrix_g" },
        { Sibling::Inventory, "GTOLV.MDB", "SELECT aItem, AssocItem FROM gAssoc" },
        { Sibling::Inventory, "GTOLV.MDB", "SELECT item, [desc], UnitOfMeasure, Currency, CostCenter FROM gItems" },
        { Sibling::Inventory, "GTOLV.MDB", "SELECT CostCenter, Location FROM gWH" },
        { Sibling::Maintenance, "gTasks.mdb", "SELECT IHCostC, ConCostC FROM gTasks" },
        { Sibling::Maintenance, "gTasks.mdb", "SELECT RoutItem, RoutType, IHCostC, ConCostC FROM OpenWO" },
        { Sibling::Maintenance, "gTasks.mdb", "SELECT RoutItem, RoutType FROM rTasks" },
        { Sibling::Maintenance, "gTasks.mdb", "SELECT miRoutItem, miRoutType FROM Ind_Audit" },
        { Sibling::Maintenance, "gTasks.mdb", "SELECT miRoutItem, miRoutType FROM oMultiItem" },
        { Sibling::Maintenance, "gTasks.mdb", "SELECT miRoutItem, miRoutType FROM rMultiItem" },
        { Sibling::Maintenance, "GWOC.mdb", "SELECT RoutItem, RoutType FROM WOC" },
        { Sibling::Maintenance, "GWOC.mdb", "SELECT miRoutItem, miRoutType FROM cAudit" },
        { Sibling::PasswordStore, "GPWDFSC.MDB", "SELECT PNUM, PDF2 FROM PDF" },
        { Sibling::Purchasing, "gPCMain.mdb", "SELECT UOM, Curr, CostCenter FROM Details" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const std::string data = (root / folder_name(c.sibling) / "data").string();
        // Runs once for each case, so it meets the files of an earlier case of the same sibling;
        // the eight Maintenance cases all use one folder.
        create_sibling_files(c.sibling, folder(std::string(folder_name(c.sibling)) + "/data"));
        auto db = dao::OpenDatabase(data + "/" + c.file);
        EXPECT_NO_THROW(db.OpenRecordset(c.query).Close());
        db.Close();
    }
}

TEST_F(SiblingStandInTest, TheDataFolderAndTheSiteOverride)
{
    auto contacts = make<com::ContactsAddIn>(Sibling::Contacts);
    const std::string own = vb::text_of(contacts->DLOC());
    EXPECT_EQ(own, (root / "brisvane" / "data").string());
    // A wrong code is passed over without an error, and the folder stays as it was.
    contacts->SetOverride("/srv/other", "$654321");
    EXPECT_EQ(vb::text_of(contacts->DLOC()), own);
    // Blanks around the folder and the code are dropped: " /srv/site " with " $123456 " is taken
    // as "/srv/site".
    contacts->SetOverride(" /srv/site ", " $123456 ");
    EXPECT_EQ(vb::text_of(contacts->DLOC()), "/srv/site");
    // A fresh object starts from the site's folder again.
    EXPECT_EQ(vb::text_of(com::create<com::ContactsAddIn>("BRISVANE.CLSMAIN")->DLOC()), own);
}

// Each view is asked about an item that has linked records, one that has none, or both. An answer
// of "1" means something was shown, and where the box is checked, its text has to come from the
// linked row.
TEST_F(SiblingStandInTest, ViewsShowTheLinkedRecordsOrAnswerZero)
{
    auto contacts = make<com::ContactsAddIn>(Sibling::Contacts);
    run(Sibling::Contacts, "gMatrix.mdb", "INSERT INTO Listing (Vendor_Number, Company_Name, EMail) VALUES ('1', 'ACME', 'a@acme')");
    EXPECT_EQ(vb::text_of(contacts->CView("", "ACME")), "1");
    EXPECT_NE(driver.last_box().text.find("a@acme"), std::string::npos);
    EXPECT_EQ(vb::text_of(contacts->CView("", "NOBODY")), "0");

    auto inventory = make<com::InventoryAddIn>(Sibling::Inventory);
    // Two rows are needed: gAssoc ties BOLT to PUMP-1, and gItems gives BOLT the description that
    // the box shows. PUMP-2 has no tie, so its view answers "0".
    run(Sibling::Inventory, "GTOLV.MDB", "INSERT INTO gAssoc (aItem, AssocItem) VALUES ('BOLT', 'PUMP-1')");
    run(Sibling::Inventory, "GTOLV.MDB", "INSERT INTO gItems (item, [desc]) VALUES ('BOLT', 'M8 BOLT')");
    EXPECT_EQ(vb::text_of(inventory->eqView("PUMP-1", "", "", "2", "")), "1");
    EXPECT_NE(driver.last_box().text.find("M8 BOLT"), std::string::npos);
    EXPECT_EQ(vb::text_of(inventory->eqView("PUMP-2", "", "", "2", "")), "0");

    auto maintenance = make<com::MaintenanceAddIn>(Sibling::Maintenance);
    // This row names the right item but as a BUILDING, and the view still answers "0". The
    // EQUIPMENT row added next, in the sibling's other database file, brings the "1".
    run(Sibling::Maintenance, "gTasks.mdb", "INSERT INTO OpenWO (RoutItem, RoutType) VALUES ('PUMP-1', 'BUILDING')");
    EXPECT_EQ(vb::text_of(maintenance->eqView("PUMP-1", "", "2", "")), "0");
    run(Sibling::Maintenance, "GWOC.mdb", "INSERT INTO WOC (RoutItem, RoutType) VALUES ('PUMP-1', 'EQUIPMENT')");
    EXPECT_EQ(vb::text_of(maintenance->eqView("PUMP-1", "", "2", "")), "1");

    auto passwords = make<com::PasswordStoreAddIn>(Sibling::PasswordStore);
    // The reference is stored encoded, and goes in as a parameter so that its characters need no
    // quoting in the SQL.
    run(Sibling::PasswordStore, "GPWDFSC.MDB", "INSERT INTO PDF (PNUM, PDF2) VALUES (7, ?)", { encode_reference("PUMP-1") });
    EXPECT_EQ(vb::text_of(passwords->eqView("PUMP-1")), "1");
    // PUMP is only the beginning of the stored PUMP-1, so the whole reference has to match.
    EXPECT_EQ(vb::text_of(passwords->eqView("PUMP")), "0");

    auto purchasing = make<com::PurchasingAddIn>(Sibling::Purchasing);
    EXPECT_EQ(vb::text_of(purchasing->eqView("PUMP-1", "", "2", "")), "0");
}

// The refused call throws and the accepted one answers empty text. The table is then read to its
// end: exactly one row shows that the refused call left nothing behind.
TEST_F(SiblingStandInTest, CheckOutTakesOnlyTheSitesCode)
{
    auto inventory = make<com::InventoryAddIn>(Sibling::Inventory);
    EXPECT_THROW(inventory->CheckOutInventory("PUMP-1", "WRONG1", "Ada", "2"), vb::Error);
    EXPECT_EQ(vb::text_of(inventory->CheckOutInventory("PUMP-1", kCheckOut, "Ada", "2")), "");
    auto db = dao::OpenDatabase((root / "tolvek" / "data" / "GTOLV.MDB").string());
    auto rs = db.OpenRecordset("SELECT EquipID, UserName FROM CheckOut");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(vb::text_of(rs["EquipID"]), "PUMP-1");
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    rs.Close();
    db.Close();
}

// Builds a request that can be sent as it is; size has to be at least 20, since field 19 is
// written. Field 4 becomes the reference, 6 the sender, 12 the recipient, 17 the subject and 18
// the body, which is text when field 19 is 0 and the path of a page when it is 1. Of the sizes
// used here, 20 and 25 are accepted and 21 is refused; the last five fields of 25 are attachment
// paths, empty when unused.
std::vector<vb::Variant> mail_request(const std::string& access, const std::string& mail_folder, std::size_t size)
{
    std::vector<vb::Variant> request(size, vb::Variant(""));
    request[0] = access;
    request[1] = mail_folder + "/";
    request[3] = "KELDORAN";
    request[11] = "bob@site";
    request[12] = "bob@site";
    request[17] = "Equipment ID PUMP-1";
    request[18] = "Body text";
    request[19] = vb::Variant::integer(0);
    return request;
}

TEST_F(SiblingStandInTest, MailIsWrittenIntoTheMailFolder)
{
    auto mail = make<com::MailAddIn>(Sibling::Mail);
    EXPECT_EQ(vb::text_of(mail->CLOC()), (root / "vosqret").string());
    const std::string outbox = folder("mail");
    const std::string files = folder("files");
    // The contents are chosen for their base64 form: the three bytes "Man" give "TWFu" with no
    // padding, and the two bytes "Ma" give "TWE=" with one sign of it.
    std::ofstream(files + "/manual.pdf", std::ios::binary) << "Man";
    std::ofstream(files + "/Ma.txt", std::ios::binary) << "Ma";
    std::ofstream(files + "/5\" pipe.txt", std::ios::binary) << "Ma";

    EXPECT_EQ(vb::text_of(mail->SendMail(mail_request(kAccess, outbox, 20))), "");
    auto with_attachments = mail_request(kAccess, outbox, 25);
    // The file on disk is manual.pdf, so it has to be found despite the capitals and the
    // backslash, while the mail keeps the name as the request wrote it.
    with_attachments[20] = files + "\\MANUAL.PDF"; // a stored path: case and separators as written
    with_attachments[21] = files + "/5\" pipe.txt";
    with_attachments[22] = files + "/Ma.txt";
    EXPECT_EQ(vb::text_of(mail->SendMail(with_attachments)), "");

    // The checks below count on the mails coming in the order they were sent: the plain one first,
    // the one with attachments second.
    const auto mails = test_support::mails_in(outbox);
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(test_support::header_of(mails[0], "Subject"), "Equipment ID PUMP-1");
    EXPECT_EQ(test_support::header_of(mails[0], "X-Body-Kind"), "text");
    EXPECT_EQ(test_support::body_of(mails[0]), "Body text");
    EXPECT_EQ(mails[0].find("X-Attachment"), std::string::npos);
    EXPECT_EQ(test_support::header_of(mails[1], "X-Attachment"), files + "\\MANUAL.PDF");
    // Each file travels in the message itself, as it was when sent.
    EXPECT_NE(mails[1].find("filename=\"MANUAL.PDF\"\nContent-Transfer-Encoding: base64\n\nTWFu\n"),
        std::string::npos);
    EXPECT_NE(mails[1].find("filename=\"Ma.txt\"\nContent-Transfer-Encoding: base64\n\nTWE=\n"),
        std::string::npos);
    // A quote in a file's name stays inside the quoted name.
    EXPECT_NE(mails[1].find("; name=\"5\\\" pipe.txt\"\n"), std::string::npos);
    EXPECT_NE(mails[1].find("filename=\"5\\\" pipe.txt\"\n"), std::string::npos);
}

TEST_F(SiblingStandInTest, AnHtmlBodyIsThePageAsItWasWhenSent)
{
    auto mail = make<com::MailAddIn>(Sibling::Mail);
    const std::string outbox = folder("mail");
    const std::string page = folder("print") + "/tbltmp.htm";
    // The stream is a temporary, closed at the end of the statement, so the page is complete on
    // disk before SendMail reads it.
    std::ofstream(page) << "<html><body>PUMP-1 sheet</body></html>";
    auto request = mail_request(kAccess, outbox, 25);
    request[18] = page;
    request[19] = vb::Variant::integer(1);
    EXPECT_EQ(vb::text_of(mail->SendMail(request)), "");
    // The next item's sheet replaces the page; the mail already sent keeps its own.
    std::ofstream(page, std::ios::trunc) << "<html><body>PUMP-2 sheet</body></html>";

    const auto mails = test_support::mails_in(outbox);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(test_support::header_of(mails[0], "X-Body-Kind"), "html-file");
    EXPECT_EQ(test_support::header_of(mails[0], "X-Body-Page"), page);
    // A page that declares no charset is one the program wrote, in Windows-1252.
    EXPECT_NE(mails[0].find("Content-Type: text/html; charset=windows-1252\n"), std::string::npos);
    EXPECT_EQ(test_support::body_of(mails[0]), "<html><body>PUMP-1 sheet</body></html>");
}

TEST_F(SiblingStandInTest, AnHtmlBodyPartNamesTheCharsetItsPageDeclares)
{
    auto mail = make<com::MailAddIn>(Sibling::Mail);
    const std::string outbox = folder("mail");
    const std::string page = folder("print") + "/tbltmp.htm";
    struct Case {
        std::string head;
        std::string charset;
    };
    // The three pages declare their charset in the long form, in capitals with quotes, and without
    // quotes. The part's header gives the name in small letters, so "UTF-8" becomes "utf-8".
    for (const Case& c : { Case { "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
                               "windows-1252" },
             Case { "<META CHARSET=\"UTF-8\">", "utf-8" }, Case { "<meta charset=iso-8859-1>", "iso-8859-1" } }) {
        SCOPED_TRACE(c.head);
        // The byte E9 is an accented e in Windows-1252 and ISO-8859-1 but no complete character in
        // UTF-8, so the expected name can come only from the declaration, not from the bytes.
        std::ofstream(page, std::ios::trunc) << "<html><head>" << c.head << "</head><body>Caf\xE9</body></html>";
        auto request = mail_request(kAccess, outbox, 25);
        request[18] = page;
        request[19] = vb::Variant::integer(1);
        EXPECT_EQ(vb::text_of(mail->SendMail(request)), "");
        const auto mails = test_support::mails_in(outbox);
        ASSERT_FALSE(mails.empty());
        // The outbox is not emptied between cases, so the mail just sent is the last one.
        EXPECT_NE(mails.back().find("Content-Type: text/html; charset=" + c.charset + "\n"), std::string::npos);
    }
    // A text body is the program's own text.
    auto text = mail_request(kAccess, outbox, 20);
    EXPECT_EQ(vb::text_of(mail->SendMail(text)), "");
    EXPECT_NE(test_support::mails_in(outbox).back().find("Content-Type: text/plain; charset=utf-8\n"),
        std::string::npos);
}

// A refused mail is answered with a sentence, not an error, and leaves no file in the mail folder.
TEST_F(SiblingStandInTest, MailThatCannotGoOutIsAnsweredByItsReason)
{
    auto mail = make<com::MailAddIn>(Sibling::Mail);
    const std::string outbox = folder("mail");
    const std::string missing = (root / "gone" / "x.pdf").string();
    auto html_without_page = mail_request(kAccess, outbox, 20);
    html_without_page[18] = missing;
    html_without_page[19] = vb::Variant::integer(1);
    auto attachment_missing = mail_request(kAccess, outbox, 25);
    attachment_missing[23] = missing;
    // Copied after the page and the HTML flag were set, so only the path differs. A folder needs
    // its own case because Linux lets one be opened for reading, and only the read itself fails.
    auto page_is_a_folder = html_without_page;
    page_is_a_folder[18] = outbox;
    // A line break in a header value would start a header of its own.
    auto with_break = [&](std::size_t index, const std::string& value, bool html = false) {
        auto request = mail_request(kAccess, outbox, 25);
        request[index] = value;
        if (html)
            request[19] = vb::Variant::integer(1);
        return request;
    };

    // The page and attachment paths with a line break name files that were not created, yet the
    // answer is about the header, so headers are checked before files are read. A lone carriage
    // return and a break at the very end of a value count as well.
    const std::pair<std::vector<vb::Variant>, std::string> cases[] = {
        { mail_request("WRONG", outbox, 20), "Access refused." },
        { mail_request(kAccess, outbox, 21), "Wrong number of arguments." },
        { mail_request(kAccess, (root / "nowhere").string(), 20),
            "The mail folder " + (root / "nowhere").string() + "/ cannot be written." },
        { html_without_page, "The message page " + missing + " cannot be read." },
        { page_is_a_folder, "The message page " + outbox + " cannot be read." },
        { attachment_missing, "The attachment " + missing + " cannot be read." },
        { with_break(17, "Equipment ID PUMP-1\nBcc: everyone@site"), "The Subject header cannot hold a line break." },
        { with_break(4, "PUMP-1\r\nX-Priority: 1"), "The X-Reference header cannot hold a line break." },
        { with_break(12, "bob@site\r"), "The To header cannot hold a line break." },
        { with_break(6, "Ann\n"), "The From header cannot hold a line break." },
        { with_break(18, outbox + "/x\n.htm", true), "The X-Body-Page header cannot hold a line break." },
        { with_break(24, outbox + "/x\n.pdf"), "The X-Attachment header cannot hold a line break." },
    };
    for (const auto& [request, reason] : cases)
        EXPECT_EQ(vb::text_of(mail->SendMail(request)), reason);
    // Checked once after all the cases, so a partly written mail from any of them would show here.
    EXPECT_TRUE(std::filesystem::is_empty(outbox));
}

}

}
