#include "QtTestSupport.h"

#include "qtview/HtmlDocument.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

namespace qtview::test {
namespace {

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
    EXPECT_EQ(read_page(QByteArray("Caf\xE9 \x99")), QString::fromUtf8("Café ™"));
    EXPECT_EQ(read_page(QByteArray("Caf\xC3\xA9")), QString::fromUtf8("Café"));
}

TEST_F(QtDriverTest, APagePrintsToPdf)
{
    QTemporaryDir folder;
    HtmlDocument page;
    ASSERT_TRUE(page.load(QString::fromStdString(gallery::page_path())));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("sheet.pdf")));
    ASSERT_TRUE(page.print_to(printer));
    QByteArray pdf = read_all(folder.filePath(QStringLiteral("sheet.pdf")));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 1000);
}

TEST_F(QtDriverTest, APrintThatCannotBeWrittenIsReportedAsAFailure)
{
    HtmlDocument page;
    ASSERT_TRUE(page.load(QString::fromStdString(gallery::page_path())));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/no/such/folder/sheet.pdf"));
    EXPECT_FALSE(page.print_to(printer));
}

TEST_F(QtDriverTest, PrintingWithoutAPrinterOrAPageFails)
{
    EXPECT_FALSE(m_driver->print_html("/no/such/page.htm", false));
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    auto& form = forms::instance<gallery::frmGallery>();
    EXPECT_FALSE(form.webSheet.print(false));
}

}
}
