/*
 * Checks how pages are decoded, laid out and printed, and what the choices in the print dialog do
 * to the result. The plain PDF cases give a QPrinter to print_page; the dialog cases arm
 * when_modal first and then call the driver's print_html, which stays in the dialog until the
 * armed action closes it. Printed files are judged by their first bytes, by their text through
 * pdftotext, or by what is left in the folder.
 */
#include "QtTestSupport.h"

#include "qtview/HtmlDocument.h"
#include "qtview/PagePrinting.h"
#include "qtview/SlicedPage.h"
#include "qtview/views/PageBrowser.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>

namespace qtview::test {
namespace {

using namespace Qt::StringLiterals;

// A file that cannot be opened reads as empty, so a missing PDF fails the checks on its first
// bytes instead of stopping the test.
QByteArray read_all(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(QtDriverTest, APageIsReadWithoutItsScriptAndWithoutRemotePictures)
{
    HtmlDocument page;
    ASSERT_TRUE(page.load(QString::fromStdString(gallery::page_path())));
    page.documentLayout(); // lays out, which asks for the pictures
    page.size();
    EXPECT_TRUE(page.toPlainText().contains(QStringLiteral("Plant room")));
    EXPECT_FALSE(page.toPlainText().contains(QStringLiteral("scripted")));
    EXPECT_EQ(page.refused(), QStringList { QStringLiteral("http://example.com/remote.png") });
    EXPECT_FALSE(page.load(QStringLiteral("/no/such/page.htm")));
}

TEST_F(QtDriverTest, PagesWrittenInWindows1252AreReadAsSuch)
{
    // Byte E9 would open a three-byte sequence in UTF-8, but a space follows it, so the text
    // cannot be UTF-8 and must be read as Windows-1252, where E9 is é and 99 is ™.
    EXPECT_EQ(read_page(QByteArray("Caf\xE9 \x99")), QString::fromUtf8("Café ™"));
    // C3 A9 is valid UTF-8 for é, and that reading must win: taken as Windows-1252 the same bytes
    // would give Ã©.
    EXPECT_EQ(read_page(QByteArray("Caf\xC3\xA9")), QString::fromUtf8("Café"));
}

// Where a rule stands in a laid-out page: the top of its block, the top of
// the first block holding `text`, and whether the rule's block holds text.
struct RulePlace {
    // Both places stay at -1, above the top of the page, when nothing is found, so a missing rule
    // can be told from one at the very top.
    qreal rule = -1;
    qreal text = -1;
    bool rule_with_text = false;
};

// Fixes the width so that both kinds of document are laid out alike, then walks the blocks once
// and keeps the first match of each kind. If rule and text share a block, both get the same top
// and the caller's strict comparison fails.
RulePlace rule_place(QTextDocument& document, const QString& text)
{
    document.setTextWidth(600);
    RulePlace place;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const qreal top = document.documentLayout()->blockBoundingRect(block).top();
        // Qt keeps a horizontal rule as a property of a block's format, not as a block of its own
        // kind, so text can end up in the very block that carries the rule.
        if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) && place.rule < 0) {
            place.rule = top;
            place.rule_with_text = !block.text().trimmed().isEmpty();
        }
        if (block.text().contains(text) && place.text < 0)
            place.text = top;
    }
    return place;
}

// A rule that text follows stands above that text, as in the hierarchy
// printout's template, on the screen and on paper, whatever ends its lines.
TEST_F(QtDriverTest, ARuleStandsAboveTheTextThatFollowsIt)
{
    QTemporaryDir folder;
    const QString head = u"<html><body><table><tr><td>ITEM HIERARCHY</td></tr></table>"_s;
    const QString outline = u"<FONT FACE=\"Courier New\"><FONT SIZE=\"1\">%1[]--&nbsp;ITEM<br>&nbsp;|--&nbsp;PART</body></html>"_s;
    // The last ending is none at all, which puts the rule's tag directly against the markup around
    // it; the first two leave white space between them.
    for (const QString& end : { u"\r\n"_s, u"\n"_s, QString() }) {
        SCOPED_TRACE(end.toStdString());
        const QString path = folder.filePath(u"hitmp.htm"_s);
        {
            // The inner scope closes the file, and so flushes it, before the page is loaded;
            // Truncate clears what the previous ending left under the same name.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write((head + end + u"<hr>"_s + end + outline.arg(end)).toUtf8());
        }
        HtmlDocument printed;
        ASSERT_TRUE(printed.load(path));
        PageBrowser shown;
        shown.show_page(SlicedPage::open(path).get());
        for (QTextDocument* document : { static_cast<QTextDocument*>(&printed), shown.document() }) {
            const RulePlace place = rule_place(*document, u"PART"_s);
            // Needed beside the comparison below, which a rule not found, at -1, would pass.
            EXPECT_GE(place.rule, 0);
            EXPECT_FALSE(place.rule_with_text);
            EXPECT_LT(place.rule, place.text) << "the rule stands above the outline";
        }
    }
    // Where a block follows the rule already, the page is left as it is.
    for (const QString& page : { u"<hr>\r\n<div>Support:</div>"_s, u"<TR><TD><HR></TD><TD><HR></TD></TR>"_s,
             u"<p>a</p><hr>\r\n<p>b</p>"_s }) {
        EXPECT_EQ(separate_rules(page), page);
    }
}

TEST_F(QtDriverTest, APagePrintsToPdf)
{
    QTemporaryDir folder;
    const auto page = SlicedPage::open(QString::fromStdString(gallery::page_path()));
    ASSERT_TRUE(page);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("sheet.pdf")));
    ASSERT_TRUE(print_page(*page, printer));
    QByteArray pdf = read_all(folder.filePath(QStringLiteral("sheet.pdf")));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 1000);
}

TEST_F(QtDriverTest, APrintThatCannotBeWrittenIsReportedAsAFailure)
{
    const auto page = SlicedPage::open(QString::fromStdString(gallery::page_path()));
    ASSERT_TRUE(page);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/no/such/folder/sheet.pdf"));
    EXPECT_FALSE(print_page(*page, printer));
}

// The print dialog offers a page range, copies and their collation (and
// the order of the sheets), and the print follows what was chosen in it;
// it offers no current page and no selection, which the preview has not.
TEST_F(QtDriverTest, ThePrintDialogsPageRangeAndCopiesArePrinted)
{
    QTemporaryDir folder;
    const QString page = folder.filePath(u"tbltmp.htm"_s);
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body>");
        for (int line = 1; line <= 400; ++line)
            file.write(QByteArray("<p>Line ") + QByteArray::number(line) + "</p>\r\n");
        file.write("</body></html>");
    }
    const QString pdf = folder.filePath(u"chosen.pdf"_s);
    bool offered = false;
    // Armed before the print because print_html does not return until the dialog closes. The
    // action holds references to this case's locals, so it has to run within that call.
    when_modal([&](QWidget& dialog) {
        auto& print = static_cast<QPrintDialog&>(dialog);
        offered = print.testOption(QAbstractPrintDialog::PrintPageRange)
            && print.testOption(QAbstractPrintDialog::PrintCollateCopies)
            && print.testOption(QAbstractPrintDialog::PrintToFile)
            && !print.testOption(QAbstractPrintDialog::PrintCurrentPage)
            && !print.testOption(QAbstractPrintDialog::PrintSelection);
        QPrinter& printer = *print.printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPrintRange(QPrinter::PageRange);
        // Pages 2 to 3 in two uncollated copies come out as 2, 2, 3, 3; collated they would be 2,
        // 3, 2, 3 and the first two sheets would differ.
        printer.setFromTo(2, 3);
        printer.setCopyCount(2);
        printer.setCollateCopies(false);
        print.done(QDialog::Accepted); // the printer as set here, not as the dialog shows it
    });
    ASSERT_EQ(m_driver->print_html(page.toStdString(), true).outcome, forms::PrintResult::Outcome::Printed);
    EXPECT_TRUE(offered);
    QProcess reader;
    reader.start(u"pdftotext"_s, { pdf, u"-"_s });
    ASSERT_TRUE(reader.waitForFinished(60000));
    // pdftotext ends each page with a form feed, so four sheets split into five parts, the last of
    // them empty; that part is dropped before counting.
    QStringList sheets = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\f');
    if (!sheets.isEmpty() && sheets.back().trimmed().isEmpty())
        sheets.removeLast();
    ASSERT_EQ(sheets.size(), 4) << "pages 2 and 3, each twice in a row";
    EXPECT_EQ(sheets[0], sheets[1]);
    EXPECT_EQ(sheets[2], sheets[3]);
    EXPECT_FALSE(sheets[0].contains(u"Line 1\n"_s)) << "the first sheet is not printed";
    EXPECT_NE(sheets[0], sheets[2]);
}

// A file chosen in the print dialog by a symbolic link to a file not yet
// written: the print writes the file at the end of the links and keeps
// them, as every file the program replaces is written; a print that
// writes nothing (the pages chosen past the last) leaves nothing there.
TEST_F(QtDriverTest, APrintToAFileThroughALinkWritesItsEndAndKeepsTheLink)
{
    QTemporaryDir folder;
    const QString page = folder.filePath(u"tbltmp.htm"_s);
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body><p>Feed pump</p></body></html>");
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"prints"_s));
    const QString end = folder.filePath(u"prints/sheet.pdf"_s);
    const struct {
        const char* what;
        QString chosen;                       // the name given in the dialog
        std::vector<std::pair<QString, QString>> links; // link, what it names
    } cases[] = {
        { "a link to a file not yet written", folder.filePath(u"sheet.pdf"_s), { { u"sheet.pdf"_s, end } } },
        { "links in a chain, named relatively", folder.filePath(u"first.pdf"_s),
            { { u"first.pdf"_s, u"second.pdf"_s }, { u"second.pdf"_s, u"prints/sheet.pdf"_s } } },
    };
    for (const auto& c : cases)
        for (const bool pages_past_the_last : { true, false }) {
            SCOPED_TRACE(std::string(c.what) + (pages_past_the_last ? ", pages past the last" : ", printed"));
            // Clears what the printed round of the previous case wrote, since the round that
            // follows it expects nothing there.
            QFile::remove(end);
            for (const auto& [link, named] : c.links) {
                // Removing a link takes away the link and not the file it names. It has to go
                // first, as QFile::link does not replace an existing name.
                QFile::remove(folder.filePath(link));
                ASSERT_TRUE(QFile::link(named, folder.filePath(link)));
            }
            when_modal([&](QWidget& dialog) {
                // These are the object names Qt's own print dialog gives its fields, so the test
                // depends on how that dialog is built and checks each pointer before use.
                auto* printers = dialog.findChild<QComboBox*>(u"printers"_s);
                auto* file = dialog.findChild<QLineEdit*>(u"filename"_s);
                auto* range = dialog.findChild<QRadioButton*>(u"printRange"_s);
                auto* from = dialog.findChild<QSpinBox*>(u"from"_s);
                auto* to = dialog.findChild<QSpinBox*>(u"to"_s);
                auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
                if (!printers || !file || !range || !from || !to || !buttons) {
                    ADD_FAILURE() << "the print dialog is not as expected";
                    // Closing the dialog lets print_html return; otherwise the case would stay in
                    // the dialog's loop.
                    static_cast<QDialog&>(dialog).reject();
                    return;
                }
                printers->setCurrentIndex(printers->findText(u"Print to File (PDF)"_s));
                file->setText(c.chosen);
                // The page is a single short paragraph and fits one sheet, so 13 to 15 chooses
                // nothing and the outcome is NoSheetChosen.
                if (pages_past_the_last) {
                    range->setChecked(true);
                    from->setValue(13);
                    to->setValue(15);
                }
                // As the user does: the dialog checks the file it was given.
                buttons->button(QDialogButtonBox::Ok)->click();
            });
            const forms::PrintResult printed = m_driver->print_html(page.toStdString(), true);
            EXPECT_EQ(printed.outcome,
                pages_past_the_last ? forms::PrintResult::Outcome::NoSheetChosen : forms::PrintResult::Outcome::Printed)
                << printed.failure;
            // symLinkTarget follows one link and answers with an absolute path, so a relative name
            // is completed with the folder: first.pdf must still name second.pdf there, not the
            // file at the end of the chain.
            for (const auto& [link, named] : c.links)
                EXPECT_EQ(QFileInfo(folder.filePath(link)).symLinkTarget().toStdString(), QDir(folder.path()).absoluteFilePath(named).toStdString())
                    << link.toStdString() << " is kept";
            if (pages_past_the_last)
                EXPECT_FALSE(QFileInfo::exists(end)) << "nothing at the end of the links";
            else
                EXPECT_TRUE(read_all(end).startsWith("%PDF"));
            // Counting the files also catches a temporary one left beside the sheet.
            EXPECT_EQ(QDir(folder.filePath(u"prints"_s)).entryList(QDir::Files).size(), pages_past_the_last ? 0 : 1);
        }
}

TEST_F(QtDriverTest, PrintingWithoutAPrinterOrAPageFails)
{
    using Outcome = forms::PrintResult::Outcome;
    // Stands before the skip below because a missing page must fail whether or not the machine has
    // a printer.
    EXPECT_EQ(m_driver->print_html("/no/such/page.htm", false).outcome, Outcome::Failed);
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    auto& form = forms::instance<gallery::frmGallery>();
    EXPECT_EQ(form.webSheet.print(false).outcome, Outcome::Failed);
}

}
}
