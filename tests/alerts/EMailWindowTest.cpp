#include "AlertsFixture.h"

#include "alerts/frmEMail.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"
#include "printing/ItemSheet.h"
#include "printing/PrintTemplate.h"
#include "stand-ins/addins/SiblingFiles.h"

#include <fstream>

namespace alerts::testing {
namespace {

// The middle dot in UTF-8, which stands between name and address in the list entries. It is two
// bytes long, so a string's size counts it twice.
const std::string kDot = "\xC2\xB7";

class EMailWindowTest : public AlertsFixture {
protected:
    EMailWindowTest()
    {
        ConnectEMailWindow();
        auto contacts = (root / "contacts").string();
        std::filesystem::create_directories(contacts);
        standins::create_sibling_files(standins::Sibling::Contacts, contacts);
        services::state().folders.gContactsDataPath = contacts;
        auto db = dao::OpenDatabase((root / "contacts" / "gMatrix.mdb").string());
        db.Execute("Insert into Listing (Vendor_Number, Company_Name, EMail) values ('1', 'ACME', 'Sales@Acme.com')");
        // An address made of blanks alone must count as no address, here and for the account BLANK
        // below.
        db.Execute("Insert into Listing (Vendor_Number, Company_Name, EMail) values ('2', 'NOMAIL', '  ')");
        // The vnum ties Ann to ACME, so that company offers two addresses: its own and hers.
        db.Execute("Insert into matrix_g (vnum, Name, Title, [E-Mail]) values ('1', 'Ann', 'Buyer', 'Ann@Acme.com')");
        db.Close();
        auto u = users();
        u.Execute("Insert into EMPS (empno, EmpName, EMail) values (2, 'Mary Ann', 'Mary@Site.org')");
        u.Execute("Insert into EMPS (empno, EmpName, EMail) values (3, 'BLANK', '  ')");
        u.Close();
        auto& f = mainwindow::main_window();
        // The number is shown with blanks and in small letters while the database has PUMP-7. The
        // subject must use the trimmed text as shown, "pump-7", yet the attachments of PUMP-7 must
        // still be found.
        f.Text1.set_text(" pump-7 ", forms::FireEvents::No);
        f.List1.add_item("PUMP-7: FEED PUMP");
        f.List1.set_list_index(0, forms::FireEvents::No);
        // A visible Picture9 means that an item is shown. With it hidden no sheet is written,
        // which a failure case further down relies on.
        f.Picture9.set_visible(true);
        // The item sheet is written by the printing from a template of the
        // program folder into the page folder.
        std::filesystem::create_directories(root / "prog");
        vb::set_app_path((root / "prog").string());
        printing::set_page_folder((root / "pages").string());
        write_sheet_template("<html><body>PUMP-7 sheet</body></html>");
        // Taken after the page folder is set, so that it names the page inside this site.
        sheet = printing::PagePath(printing::kItemPage);
        auto e = equipment();
        e.Execute("Insert into Equip (e_ID, e_Desc) values ('PUMP-7', 'FEED PUMP')");
        // Seven files are more than the five attachment places of a mail, so the tests can see
        // where the list is cut off.
        for (int i = 1; i <= 7; ++i)
            e.Execute("Insert into eAttach (eID, AttachPath) values ('PUMP-7', ?)", dao::dbFailOnError,
                { "C:\\a\\" + std::to_string(i) + ".pdf" });
        e.Close();
    }
    // The page folder and program path are process-wide and lead into root, which the base
    // destructor removes next, so they are cleared first.
    ~EMailWindowTest() override
    {
        printing::set_page_folder("");
        vb::set_app_path("");
    }

    void write_sheet_template(const std::string& html)
    {
        // Binary mode keeps the bytes as given. The template has no line end of its own; the CR LF
        // seen in the mailed page is added by the printing.
        std::ofstream(root / "prog" / std::string(printing::kItemTemplate), std::ios::binary) << html;
    }

    // Opens the window, lets choose() act as the user and presses send. A refused send leaves the
    // window loaded, and it is then closed so that show() can return. After a completed send there
    // is nothing left to close.
    void send(std::function<void(frmEMail&)> choose)
    {
        driver.on_modal("frmEMail", [choose](forms::Form& form) {
            auto& w = static_cast<frmEMail&>(form);
            choose(w);
            w.cmdSend.fire_click();
            if (forms::is_loaded<frmEMail>())
                w.cmdClose.fire_click();
        });
        forms::instance<frmEMail>().show(forms::Modal::Yes);
    }
    // Reads the first recorded call, and at(0) throws if there was none. A test that sends twice
    // must clear the script in between, or it would read the old request again.
    std::vector<vb::Variant> request() const { return mail.script->calls_of("SendMail").at(0).args; }

    std::string sheet;
    com::fakes::FakeClass<com::fakes::FakeMail> mail { com::kMailProgId };
};

TEST_F(EMailWindowTest, EntryTexts)
{
    // The name is trimmed and followed by blanks that push the address far to the right: the 4
    // letters of Mary and 183 blanks put the dot after 187 characters.
    EXPECT_EQ(AccountEntry(" Mary ", " m@x "), "Mary" + std::string(183, ' ') + kDot + "m@x");
    // The blank after ACME and the one before the address do not add up with the separator's: one
    // blank remains on each side of the dot. The (*) marks a company's own address, where a
    // contact has name and title.
    EXPECT_EQ(CompanyEntry("ACME ", " s@a"), "ACME " + kDot + " s@a (*)");
    EXPECT_EQ(ContactEntry("ACME", "a@a", "Ann", "Buyer"), "ACME " + kDot + " a@a (Ann - Buyer)");
}

TEST_F(EMailWindowTest, ListsSkipBlankAddressesAndTheManufacturerIsPreselected)
{
    auto u = users();
    // Added last and in small letters, yet expected first in the list. A plain byte comparison
    // would put it after Mary Ann, because small letters sort behind capitals.
    u.Execute("Insert into EMPS (empno, EmpName, EMail) values (4, 'adam', 'adam@site.org')");
    u.Close();
    auto& f = mainwindow::main_window();
    f.Combo9.add_item("acme");
    // The entry just added is the last one, hence the count less one. Its small letters must still
    // match the company ACME.
    f.Combo9.set_list_index(f.Combo9.list_count() - 1, forms::FireEvents::No);
    // The window is created only now, because it picks its opening supplier from what the main
    // window shows at that moment.
    auto& w = forms::instance<frmEMail>();
    // Listed in the lists' order, without regard to case; BLANK and NOMAIL have no address.
    ASSERT_EQ(w.Combo2.list_count(), 3);
    EXPECT_EQ(w.Combo2.list(0), AccountEntry("adam", "adam@site.org"));
    EXPECT_EQ(w.Combo2.list(1), AccountEntry("J. SMITH", "j.smith@example.com"));
    EXPECT_EQ(w.Combo2.list(2), AccountEntry("Mary Ann", "Mary@Site.org"));
    ASSERT_EQ(w.Combo1.list_count(), 2);
    EXPECT_EQ(w.Combo1.list(0), ContactEntry("ACME", "Ann@Acme.com", "Ann", "Buyer"));
    EXPECT_EQ(w.Combo1.list(1), CompanyEntry("ACME", "Sales@Acme.com"));
    // The company's own entry is chosen even though Ann's comes before it in the list.
    EXPECT_EQ(w.Combo1.text(), CompanyEntry("ACME", "Sales@Acme.com"));
}

TEST_F(EMailWindowTest, OptionSettingsGiveTheOpeningChoices)
{
    // The first six values are the options to set. The next three say which recipient kind is
    // selected, and the last four which controls are enabled.
    struct Case {
        bool defAccount, defFree, noSupplier, noAccount, noFree, html;
        bool opt3, opt4, opt5;
        bool combo1, combo2, text1, notes;
    };
    // With no default set, the supplier list is chosen. When both defaults are set, as in the
    // second row, the account wins over the free address. In the fourth row the default is the
    // account list, which is switched off, so nothing is selected and no address control is
    // enabled. The notes are open only in the first row, the one without HTML.
    const Case cases[] = {
        { false, false, false, false, false, false, true, false, false, true, false, false, true },
        { true, true, false, false, false, true, false, true, false, false, true, false, false },
        { false, true, false, false, false, true, false, false, true, false, false, true, false },
        { true, false, false, true, false, true, false, false, false, false, false, false, false },
    };
    for (const auto& c : cases) {
        auto& m = services::state().mail;
        m.gMailDefaultAccount = c.defAccount;
        m.gMailDefaultFree = c.defFree;
        m.gMailNoSupplierList = c.noSupplier;
        m.gMailNoAccountList = c.noAccount;
        m.gMailNoFreeAddress = c.noFree;
        m.gMailDefaultHtml = c.html;
        auto& w = forms::instance<frmEMail>();
        EXPECT_EQ(w.Option3.value(), c.opt3);
        EXPECT_EQ(w.Option4.value(), c.opt4);
        EXPECT_EQ(w.Option5.value(), c.opt5);
        EXPECT_EQ(w.Combo1.enabled(), c.combo1);
        EXPECT_EQ(w.Combo2.enabled(), c.combo2);
        EXPECT_EQ(w.Text1.enabled(), c.text1);
        EXPECT_EQ(w.txtNotes.enabled(), c.notes);
        // Unloading makes the next instance() load the window afresh with the options of the next
        // row; otherwise the old choices would remain.
        w.unload();
    }
}

TEST_F(EMailWindowTest, RefusalsInOrder)
{
    auto& m = services::state().mail;
    // With all three recipient kinds switched off nobody can be addressed, so the send is refused
    // whatever the user does.
    m.gMailNoSupplierList = m.gMailNoAccountList = m.gMailNoFreeAddress = true;
    send([](frmEMail&) {});
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "Invalid Configuration");

    m.gMailNoSupplierList = m.gMailNoAccountList = m.gMailNoFreeAddress = false;
    driver.clear_boxes();
    send([](frmEMail& w) { w.Option5.set_value(true, forms::FireEvents::Yes); }); // empty address: focus only
    EXPECT_TRUE(driver.boxes().empty());

    send([](frmEMail& w) {
        w.Option5.set_value(true, forms::FireEvents::Yes);
        // Has no @ and is refused. The address x@y further down is enough to reach "Confirm".
        w.Text1.set_text("nobody", forms::FireEvents::No);
    });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "Invalid Address");

    // No recipient kind chosen (the default one is disabled): refused before "Confirm".
    driver.clear_boxes();
    m.gMailDefaultAccount = true;
    m.gMailNoAccountList = true;
    send([](frmEMail&) {});
    EXPECT_TRUE(driver.boxes().empty());

    m.gMailDefaultAccount = m.gMailNoAccountList = false;
    driver.answer(forms::vbNo);
    send([](frmEMail& w) {
        w.Option5.set_value(true, forms::FireEvents::Yes);
        w.Text1.set_text("x@y", forms::FireEvents::No);
    });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "Confirm");
    // The second button is the default, so pressing Enter by habit does not send the mail.
    EXPECT_NE(driver.boxes()[0].style & forms::vbDefaultButton2, 0);
    // The script was never cleared, so this covers all five sends of the test.
    EXPECT_TRUE(mail.script->calls_of("SendMail").empty());
}

TEST_F(EMailWindowTest, HtmlAndAttachmentModesCarryTheSheetAndAttachments)
{
    services::state().mail.gMailDefaultHtml = true;
    services::state().mail.gMailDefaultAttach = true;
    driver.answer(forms::vbYes);
    send([](frmEMail& w) {
        w.Option4.set_value(true, forms::FireEvents::Yes);
        // BLANK is left out of the list, so index 0 is J. SMITH and index 1 is Mary Ann.
        w.Combo2.set_list_index(1, forms::FireEvents::Yes); // Mary Ann
    });
    auto r = request();
    // The places that matter in the 25 arguments: 4 is the subject, 11 and 12 the recipient, 18
    // the message, 19 whether it is HTML, and 20 to 24 the five attachments. In HTML mode place 18
    // holds the path of the sheet, not its text.
    ASSERT_EQ(r.size(), 25u);
    EXPECT_EQ(vb::text_of(r[4]), "Equipment ID pump-7");
    EXPECT_EQ(vb::text_of(r[11]), "Mary@Site.org");
    EXPECT_EQ(vb::text_of(r[12]), "Mary@Site.org");
    EXPECT_EQ(vb::text_of(r[18]), sheet);
    EXPECT_EQ(vb::text_of(r[19]), "1");
    EXPECT_EQ(vb::text_of(r[20]), "C:\\a\\1.pdf");
    // Places 20 to 24 take files 1 to 5; files 6 and 7 are dropped.
    EXPECT_EQ(vb::text_of(r[24]), "C:\\a\\5.pdf");
    EXPECT_EQ(driver.boxes().back().title, "Success");
    EXPECT_FALSE(forms::is_loaded<frmEMail>());

    // Without this, request() would return the first mail again.
    mail.script->clear();
    services::state().mail.gMailDefaultHtml = false;
    driver.answer(forms::vbYes);
    send([](frmEMail& w) {
        w.Combo1.set_list_index(0, forms::FireEvents::Yes);
        w.txtNotes.set_text(" see below ", forms::FireEvents::No);
    });
    r = request();
    EXPECT_EQ(vb::text_of(r[12]), vb::text_of(r[11]));
    // The notes go out exactly as typed, blanks included.
    EXPECT_EQ(vb::text_of(r[18]), " see below ");
    EXPECT_EQ(vb::text_of(r[19]), "0");
    // In this mode the sheet takes the first attachment place, so only files 1 to 4 fit behind it
    // and place 24 holds 4.pdf.
    EXPECT_EQ(vb::text_of(r[20]), sheet);
    EXPECT_EQ(vb::text_of(r[24]), "C:\\a\\4.pdf");
}

TEST_F(EMailWindowTest, SupplierAddressIsLowerCasedAndFailuresAreErrors)
{
    driver.answer(forms::vbYes);
    send([](frmEMail& w) { w.Combo1.set_list_index(0, forms::FireEvents::Yes); });
    const std::string address = vb::text_of(request()[12]);
    EXPECT_TRUE(address == "sales@acme.com" || address == "ann@acme.com") << address;

    struct Case {
        std::function<void()> setUp;
        std::string reason;
    };
    // The cases run in this order and none is undone. The failure scripted by the second is still
    // in force during the third, but a missing sheet stops the send before SendMail is reached, so
    // the third shows its own reason.
    const Case cases[] = {
        { [this] { mail.script->answer("SendMail", "Relay refused"); }, "Relay refused" },
        { [this] { mail.script->fail("SendMail", 440, "Automation error"); }, "Automation error" },
        // No item shown: no sheet is written, so nothing is mailed.
        { [] { mainwindow::main_window().Picture9.set_visible(false); }, "The item sheet could not be written." },
    };
    for (const auto& c : cases) {
        c.setUp();
        driver.clear_boxes();
        driver.answer(forms::vbYes);
        send([](frmEMail& w) {
            w.Option5.set_value(true, forms::FireEvents::Yes);
            w.Text1.set_text(" X@Y.org ", forms::FireEvents::No);
        });
        // The first box is "Confirm", so even the missing sheet is noticed only after the user has
        // agreed.
        ASSERT_EQ(driver.boxes().size(), 2u) << c.reason;
        EXPECT_EQ(driver.boxes()[1].title, "Error");
        EXPECT_EQ(driver.boxes()[1].text, "E-Mail was not sent successfully.\r\n(" + c.reason + ")");
    }
}

TEST_F(EMailWindowTest, WhatLandsInTheMailFolder)
{
    // Has to stay in scope for the whole test: once it is gone, mails no longer reach the folder.
    const auto standIn = use_mail_stand_in();
    // Attachment paths are stored upper-cased; the files have their own
    // mixed-case spelling, which the mail program must be given.
    const auto folder = root / "Mixed Files";
    std::filesystem::create_directories(folder);
    const auto file = [&](int i) { return (folder / ("Manual-" + std::to_string(i) + ".Pdf")).string(); };
    auto e = equipment();
    for (int i = 1; i <= 7; ++i) {
        std::ofstream(file(i)) << "M";
        // Swaps each sample path for a real file in capitals, so row 3 now ends in MANUAL-3.PDF
        // while the file on disk is Manual-3.Pdf.
        e.Execute("Update eAttach set AttachPath = ? where AttachPath = ?", dao::dbFailOnError,
            { vb::UCase(file(i)), "C:\\a\\" + std::to_string(i) + ".pdf" });
    }
    e.Close();
    auto attachments_of = [](const std::string& mail) {
        std::vector<std::string> paths;
        // The searched text is 15 characters long, counting the line break and the blank, so the
        // path starts at at + 15 and runs to the next line break. Searching again from at + 1
        // finds the following header.
        for (auto at = mail.find("\nX-Attachment: "); at != std::string::npos; at = mail.find("\nX-Attachment: ", at + 1))
            paths.push_back(mail.substr(at + 15, mail.find('\n', at + 1) - at - 15));
        return paths;
    };

    // HTML mode: the sheet is the message, the first five files go along.
    services::state().mail.gMailDefaultHtml = true;
    services::state().mail.gMailDefaultAttach = true;
    driver.answer(forms::vbYes);
    send([](frmEMail& w) {
        w.Option4.set_value(true, forms::FireEvents::Yes);
        w.Combo2.set_list_index(1, forms::FireEvents::Yes); // Mary Ann
    });
    EXPECT_EQ(driver.boxes().back().title, "Success");
    auto sent = mails();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(test_support::header_of(sent[0], "To"), "Mary@Site.org <Mary@Site.org>");
    EXPECT_EQ(test_support::header_of(sent[0], "Subject"), "Equipment ID pump-7");
    EXPECT_EQ(test_support::header_of(sent[0], "X-Body-Kind"), "html-file");
    // The page as the printing wrote it, each line ended by CR LF.
    EXPECT_EQ(test_support::body_of(sent[0]), "<html><body>PUMP-7 sheet</body></html>\r\n");
    // The paths come back in the spelling of the files on disk, not in the capitals stored in the
    // database.
    EXPECT_EQ(attachments_of(sent[0]), (std::vector<std::string> { file(1), file(2), file(3), file(4), file(5) }));
    EXPECT_NE(sent[0].find("filename=\"Manual-5.Pdf\"\nContent-Transfer-Encoding: base64\n\nTQ==\n"), std::string::npos);

    // Attachment mode: the notes are the message, the sheet the first attachment.
    services::state().mail.gMailDefaultHtml = false;
    driver.answer(forms::vbYes);
    send([](frmEMail& w) {
        w.Option5.set_value(true, forms::FireEvents::Yes);
        w.Text1.set_text("x@y.org", forms::FireEvents::No);
        w.txtNotes.set_text("See the sheet.", forms::FireEvents::No);
    });
    sent = mails();
    // Mails pile up in the folder, so the second one is sent[1].
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(test_support::header_of(sent[1], "X-Body-Kind"), "text");
    EXPECT_EQ(test_support::body_of(sent[1]), "See the sheet.");
    EXPECT_EQ(attachments_of(sent[1]), (std::vector<std::string> { sheet, file(1), file(2), file(3), file(4) }));
    EXPECT_NE(sent[1].find("filename=\"tbltmp.htm\"\nContent-Transfer-Encoding: base64\n\n"
                           "PGh0bWw+PGJvZHk+UFVNUC03IHNoZWV0PC9ib2R5PjwvaHRtbD4NCg==\n"),
        std::string::npos);

    // A file gone since it was attached: "Error" with the reason, nothing sent.
    std::filesystem::remove(file(2));
    // File 2 is among the four that go along with the sheet, so its absence is met. The message
    // quotes the path as stored, in capitals.
    driver.clear_boxes();
    driver.answer(forms::vbYes);
    send([](frmEMail& w) {
        w.Option5.set_value(true, forms::FireEvents::Yes);
        w.Text1.set_text("x@y.org", forms::FireEvents::No);
    });
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_EQ(driver.boxes()[1].title, "Error");
    EXPECT_EQ(driver.boxes()[1].text,
        "E-Mail was not sent successfully.\r\n(The attachment " + vb::UCase(file(2)) + " cannot be read.)");
    EXPECT_EQ(mails().size(), 2u);
    // After this error the window is gone, whereas an ambiguous path, tested next, leaves it open.
    EXPECT_FALSE(forms::is_loaded<frmEMail>());
}


// Beside a twin whose name differs only in case, the mail carries the file
// chosen; an older row in capitals that fits both sends nothing and says
// which path it is, and the window stays open to send without attachments.
TEST_F(EMailWindowTest, TheMailCarriesTheChosenFileAndNeverPicksBetweenTwo)
{
    const auto standIn = use_mail_stand_in();
    const auto folder = root / "Twins";
    std::filesystem::create_directories(folder);
    const std::string chosen = (folder / "Notes.txt").string();
    std::ofstream(chosen) << "mixed";
    // Needs a file system that tells capitals from small letters; elsewhere this would overwrite
    // the first file and there would be no twins.
    std::ofstream(folder / "NOTES.TXT") << "capitals";
    auto set_attachment = [&](const std::string& path) {
        auto e = equipment();
        // Removes the seven sample rows, so the mail has exactly one attachment to settle.
        e.Execute("Delete from eAttach where eID = 'PUMP-7'");
        e.Execute("Insert into eAttach (eID, AttachPath) values ('PUMP-7', ?)", dao::dbFailOnError, { path });
        e.Close();
    };
    services::state().mail.gMailDefaultHtml = true;
    services::state().mail.gMailDefaultAttach = true;
    // Does the work of send(), but also reports whether the window was still loaded after the
    // click. That has to be read before cmdClose, which would unload it.
    auto send_to_mary = [&] {
        driver.clear_boxes();
        driver.answer(forms::vbYes);
        bool stayedOpen = false;
        driver.on_modal("frmEMail", [&](forms::Form& form) {
            auto& w = static_cast<frmEMail&>(form);
            w.Option4.set_value(true, forms::FireEvents::Yes);
            w.Combo2.set_list_index(1, forms::FireEvents::Yes); // Mary Ann
            w.cmdSend.fire_click();
            stayedOpen = forms::is_loaded<frmEMail>();
            if (stayedOpen)
                w.cmdClose.fire_click();
        });
        forms::instance<frmEMail>().show(forms::Modal::Yes);
        return stayedOpen;
    };

    // The stored path matches one file exactly, so the twin does not matter.
    set_attachment(chosen);
    EXPECT_FALSE(send_to_mary());
    EXPECT_EQ(driver.last_box().title, "Success");
    auto sent = mails();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("\nX-Attachment: " + chosen + "\n"), std::string::npos);
    EXPECT_NE(sent[0].find("filename=\"Notes.txt\"\nContent-Transfer-Encoding: base64\n\nbWl4ZWQ=\n"),
        std::string::npos); // "mixed"

    // The whole path is put in capitals, folder included, so it is the exact path of neither file
    // and fits both once case is ignored.
    const std::string twins = vb::UCase(chosen);
    set_attachment(twins);
    EXPECT_TRUE(send_to_mary());
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_EQ(driver.boxes()[0].title, "Confirm");
    // The clash is noticed only after the user has confirmed, so "Confirm" comes first and no
    // "Success" or "Error" follows.
    EXPECT_EQ(driver.last_box().title, "Ambiguous Path");
    EXPECT_EQ(driver.last_box().text, vb::ambiguous_path_text({ twins }));
    // Still just the mail of the first send.
    EXPECT_EQ(mails().size(), 1u);
}

}
}
