#include "QtTestSupport.h"

#include "qtview/HtmlDocument.h"
#include "qtview/PageFiller.h"
#include "qtview/PageScanner.h"
#include "qtview/PagePrinting.h"
#include "qtview/SliceDocument.h"
#include "qtview/SlicedPage.h"
#include "qtview/views/LongPageView.h"
#include "qtview/views/PageBrowser.h"
#include "qtview/views/PageView.h"
#include "qtview/views/WebBrowserView.h"
#include "support/SmallFileSystem.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPaintEngine>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qtview::test {
namespace {

using namespace Qt::StringLiterals;

const QString kJoined = uR"(BORDER="0"CELLPADDING="0" CELLSPACING="0" WIDTH="650")"_s;

// The opening of a printout shaped as the report's: a heading with a table
// of its own and the report's name.
QString report_head()
{
    return u"<html><head><style>body { font-family: Arial; font-size: 9pt; } td { font-size: 8pt; }"
           "</style></head><body>\r\n<table width=\"650\"><tr><td><b>Acme Works</b></td>"
           "<td align=\"right\">Pumps by site<br>Printed by BOB<img src=\"http://example.com/logo.png\"></td></tr>"
           "</table>\r\n"
           "<!-- <table><tr> in a remark --><p>Report: <b>Pumps</b></p>\r\n"_s;
}

// A field of a record as the report writes it: its heading and value in a
// row of the record's colour.
QString field_row(const QString& colour, const QString& heading, const QString& value)
{
    return u"<TR><TD WIDTH =\"25%\" VALIGN='TOP' BGCOLOR="_s + colour
        + u"><SPAN STYLE=\"Font-Size : 7pt\"><FONT FACE=\"Arial, Helvetica\">"_s + heading
        + u"</TD></FONT></SPAN><TD WIDTH =\"75%\" VALIGN='TOP' BGCOLOR="_s + colour
        + u"><SPAN STYLE=\"Font-Size : 7pt\"><FONT FACE=\"Arial, Helvetica\"><b>"_s + value
        + u"</b></TD></FONT></SPAN></TR>"_s;
}

QString record_colour(int record) { return record % 2 ? u"#EBEBEB"_s : u"#FFFFFF"_s; }

const QString kRecordRule = u"<TR><TD><HR></TD><TD><HR></TD></TR>"_s;

// The printout's foot, after its last table.
QString report_foot(int records)
{
    return u"<hr><div>Support: help desk</div><p>Records: %1</p></body></html>\r\n"_s.arg(records);
}

// A printout shaped as the report's: a heading with a table of its own, then
// `tables` tables of `records` records, one field a row in the record's
// colour and a rule after each record, and a foot. Every seventh value is
// long enough to wrap.
QString report_page(int records, const QString& attributes = kJoined, int tables = 1)
{
    QString page = report_head();
    int record = 0;
    for (int t = 0; t < tables; ++t) {
        page += u"<TABLE "_s + attributes + u'>';
        for (int r = 0; r < records; ++r, ++record) {
            QString description = u"Centrifugal pump %1"_s.arg(record);
            for (int part = 0; record % 7 == 0 && part < 12; ++part)
                description += u" pump%1part%2,"_s.arg(record).arg(part);
            page += field_row(record_colour(record), u"EQUIPMENT ID"_s, u"EQ%1"_s.arg(record, 6, 10, QChar(u'0')));
            page += field_row(record_colour(record), u"DESCRIPTION"_s, description);
            page += kRecordRule;
        }
        page += u"</TABLE>\r\n<p>Between the tables</p>\r\n"_s;
    }
    return page + report_foot(record);
}

// A report of `records` records whose notes run from "NOTE<n>-START" to
// "NOTE<n>-END" over `lines` wrapped lines, with a line break in the middle
// when asked, as a note typed on two lines is written.
QString notes_page(int records, int lines, bool line_break)
{
    QString page = report_head() + u"<TABLE "_s + kJoined + u'>';
    for (int record = 0; record < records; ++record) {
        QString note = u"NOTE%1-START"_s.arg(record);
        for (int word = 0; word < lines * 12; ++word)
            note += (line_break && word == lines * 6 ? u"<br>"_s : u" "_s) + u"serviced"_s;
        note += u" NOTE%1-END"_s.arg(record);
        page += field_row(record_colour(record), u"EQUIPMENT ID"_s, u"EQ%1"_s.arg(record, 6, 10, QChar(u'0')));
        page += field_row(record_colour(record), u"NOTES"_s, note);
        page += kRecordRule;
    }
    return page + u"</TABLE>\r\n"_s + report_foot(records);
}

// Small slices, so that a page of a few hundred records is cut many times.
constexpr SliceSizes kSmall { .long_page = 32 * 1024, .slice = 8 * 1024, .piece = 16 * 1024 };
// Sizes at which no page is long: the whole page as one document.
constexpr SliceSizes kWhole { .long_page = qint64(1) << 40 };

// The page's bytes written to a file of its own in `folder`.
QString page_file(QTemporaryDir& folder, const QByteArray& bytes)
{
    static int files = 0;
    const QString path = folder.filePath(u"page-%1.htm"_s.arg(++files));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The page in a file, opened with `sizes` and read through to its end.
std::shared_ptr<SlicedPage> page_of(QTemporaryDir& folder, const QString& html, SliceSizes sizes = kSmall)
{
    std::shared_ptr<SlicedPage> page = SlicedPage::open(page_file(folder, html.toUtf8()), sizes);
    while (page && !page->scan(std::chrono::milliseconds(1000))) {
    }
    return page;
}

// A printout shaped as the hierarchy's: a heading table, a rule, and the
// outline as one long line of text in font tags, its lines ended by <br>
// and its blanks written as &nbsp;.
QString outline_page(int items, const QString& line_end = u"\r\n"_s)
{
    QString page = u"<html>"_s + line_end + u"<head><title>ITEM HIERARCHY</title></head>"_s + line_end
        + u"<body>"_s + line_end + u"<table width=\"650\"><tr><td><b>ITEM&nbsp;HIERARCHY</b><br>Printed by BOB</td></tr></table>"_s
        + line_end + u"<hr>"_s + line_end + u"<FONT FACE=\"Courier New\"><FONT SIZE=\"1\">"_s + line_end;
    for (int i = 0; i < items; ++i) {
        const int depth = i % 5;
        page += u"&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"_s.repeated(depth) + u"|--&nbsp;ITEM&nbsp;EQ%1&nbsp;OF&nbsp;THE&nbsp;SITE"_s.arg(i, 6, 10, QChar(u'0'));
        page += i % 11 ? u"<br>"_s : u"<br><br>"_s;
    }
    return page + line_end + u"</body>"_s + line_end + u"</html>"_s + line_end;
}

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The page laid out whole, as one text document draws it.
QImage drawn_whole(const QString& html, int width)
{
    QImage probe = blank(1, 1);
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&probe);
    document.setTextWidth(width);
    document.setHtml(separate_rules(html));
    QImage image = blank(width, qCeil(document.size().height()));
    QPainter painter(&image);
    document.documentLayout()->draw(&painter, {});
    return image;
}

// The page's slices laid out one by one, each drawn below the last.
QImage drawn_in_slices(const SlicedPage& page, int width)
{
    QImage probe = blank(1, 1);
    std::vector<std::unique_ptr<SliceDocument>> slices;
    qreal height = 0;
    for (int s = 0; s < page.count(); ++s) {
        slices.push_back(std::make_unique<SliceDocument>(page, s, &probe, width, QFont(), nullptr));
        height += slices.back()->height();
    }
    QImage image = blank(width, qCeil(height));
    QPainter painter(&image);
    qreal at = 0;
    for (auto& slice : slices) {
        slice->draw(painter, 0, slice->height(), QPointF(0, at), QPalette());
        at += slice->height();
    }
    return image;
}

TEST(SlicedPage, CutsOnlyBetweenRowsOfTablesThatJoinExactlyAndAtLineBreaksOfTheBody)
{
    application(); // fonts, to see how a table's rows meet
    QTemporaryDir folder;
    const QString rows = u"<TR>"_s;
    const QString lines; // a line of the outline may begin with anything
    const struct {
        const char* what;
        QString html;
        bool sliced;
        const QString& begins;
    } cases[] = {
        { "a short report", report_page(20), false, rows },
        { "a long report", report_page(300), true, rows },
        { "a long report twice", report_page(150, kJoined, 2), true, rows },
        { "a long table with space between its cells", report_page(300, uR"(CELLSPACING="2" WIDTH="650")"_s), false, rows },
        { "a long table with a border", report_page(300, uR"(BORDER="1" CELLSPACING="0")"_s), false, rows },
        { "a long table inside another",
            u"<table><tr><td>"_s + report_page(300) + u"</td></tr></table>"_s, false, rows },
        { "a long table in a script", u"<script>"_s + report_page(300) + u"</script>"_s, false, rows },
        { "a long table in a remark", u"<!--"_s + report_page(300).replace(u"-->"_s, u"- ->"_s) + u"-->"_s, false, rows },
        { "a long outline", outline_page(1500), true, lines },
        { "a long outline in a paragraph", outline_page(1500).replace(u"<FONT FACE"_s, u"<p><FONT FACE"_s), false, lines },
        { "a long outline in a table cell",
            u"<table><tr><td>"_s + outline_page(1500) + u"</td></tr></table>"_s, false, lines },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<SlicedPage> page = page_of(folder, c.html);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->sliced(), c.sliced);
        QString shares;
        for (int s = 0; s < page->count(); ++s) {
            const QString html = page->html(s).replace(u"<hr><div></div>"_s, u"<hr>"_s); // a block after the rule
            const qsizetype share = html.size() - page->length(s) - (page->ends_in_table(s) ? 8 : 0);
            shares += html.mid(share, page->length(s));
            if (s > 0) {
                EXPECT_TRUE(html.mid(share).startsWith(c.begins)) << "slice " << s << " begins with a row or a line";
                EXPECT_FALSE(html.left(share).contains(u"Printed by"_s)) << "slice " << s << " holds no text ahead of it";
                EXPECT_TRUE(html.left(share).contains(u"<style>"_s) || c.begins == lines) << "it keeps the style sheet";
            }
            if (page->ends_in_table(s)) {
                EXPECT_TRUE(html.endsWith(u"</TR></table>"_s)) << "slice " << s << " ends after a row";
            }
            if (page->ends_in_line(s)) {
                EXPECT_FALSE(html.endsWith(u"<br>"_s)) << "slice " << s << " ends before the line break";
                shares += u"<br>"_s; // the break between two slices is the slices' own
            }
            EXPECT_EQ(page->starts_in_table(s) || page->starts_in_line(s), s > 0);
        }
        EXPECT_EQ(shares, c.html) << "the shares make the page";
    }
}

TEST(SlicedPage, FindsTheSameCutsHoweverTheFileIsReadAndGivesEachTheMarkupOpenThere)
{
    const QByteArray page = "<html><head><style>td { color: red; }</style></head><body><!-- <br> -->"
                            "<script>x = '<table><tr>';</script><div>in a block<br>not cut<br></div>"
                            "<FONT FACE=\"Courier New\"><b>one<br>two</b><br>three<br>"
                            "<TABLE BORDER=\"0\"><TR><TD>a</TD></TR><TR><TD>b<br>c</TD></TR><TR><TD>d</TD></TR></TABLE>"
                            "<i>four<br>five</i></body></html>";
    const auto scanned = [&](qsizetype piece) {
        PageScanner scanner(1, { [&](qint64 begin, qint64 end) { return page.mid(begin, end - begin); },
                                 [](const QByteArray&) { return true; } });
        for (qsizetype at = 0; at < page.size(); at += piece)
            scanner.feed(std::string_view(page.constData() + at, static_cast<std::size_t>(std::min(piece, page.size() - at))));
        return scanner.cuts();
    };
    const std::vector<PageScanner::Cut> cuts = scanned(page.size());
    const auto at = [&](const char* text) { return static_cast<qint64>(page.indexOf(text)); };
    using Seam = PageScanner::Seam;
    const QByteArray head = "<html><style>td { color: red; }</style><body>";
    const struct {
        qint64 end;
        qint64 begin;
        Seam seam;
        QByteArray context;
    } expected[] = {
        { at("<br>two"), at("two"), Seam::Line, head + "<FONT FACE=\"Courier New\"><b>" },
        { at("<br>three"), at("three"), Seam::Line, head + "<FONT FACE=\"Courier New\">" },
        { at("<br><TABLE"), at("<TABLE"), Seam::Line, head + "<FONT FACE=\"Courier New\">" },
        { at("<TR><TD>b"), at("<TR><TD>b"), Seam::Table, head + "<FONT FACE=\"Courier New\"><TABLE BORDER=\"0\">" },
        { at("<TR><TD>d"), at("<TR><TD>d"), Seam::Table, head + "<FONT FACE=\"Courier New\"><TABLE BORDER=\"0\">" },
        { at("<br>five"), at("five"), Seam::Line, head + "<FONT FACE=\"Courier New\"><i>" },
    };
    ASSERT_EQ(cuts.size(), std::size(expected));
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cuts[i].end, expected[i].end);
        EXPECT_EQ(cuts[i].begin, expected[i].begin);
        EXPECT_EQ(cuts[i].seam, expected[i].seam);
        EXPECT_EQ(cuts[i].context, expected[i].context);
    }
    for (qsizetype piece : { 1, 3, 7, 64 }) {
        SCOPED_TRACE(piece);
        const std::vector<PageScanner::Cut> again = scanned(piece);
        ASSERT_EQ(again.size(), cuts.size());
        for (std::size_t i = 0; i < cuts.size(); ++i)
            EXPECT_TRUE(again[i].end == cuts[i].end && again[i].begin == cuts[i].begin && again[i].context == cuts[i].context);
    }
}

// The code page is the whole file's: UTF-8 only when all of it is valid
// UTF-8; a slice read before a later byte settled it is read again.
TEST(SlicedPage, ReadsTheWholeFilesCodePage)
{
    application();
    QTemporaryDir folder;
    const QByteArray page = report_page(300).toUtf8();
    const qsizetype foot = page.indexOf("Support:");
    struct {
        const char* what;
        QByteArray bytes;
        QString foot;
        int code_page_changes;
    } cases[] = {
        { "Windows-1252", QByteArray(page).insert(foot, "Caf\xE9 \x99 "), u"Café ™ Support:"_s, 1 },
        { "UTF-8", QByteArray(page).insert(foot, "Caf\xC3\xA9 \xE2\x84\xA2 "), u"Café ™ Support:"_s, 0 },
        { "UTF-8 cut short at its end", QByteArray(page).insert(foot, "Caf\xC3\xA9 ") + "\xC3", u"CafÃ© Support:"_s, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<SlicedPage> page = SlicedPage::open(page_file(folder, c.bytes), kSmall);
        ASSERT_TRUE(page);
        page->scan(std::chrono::milliseconds(0)); // the first piece only
        ASSERT_FALSE(page->scanned());
        ASSERT_GT(page->count(), 0);
        EXPECT_EQ(page->code_page_changes(), 0);
        while (!page->scan(std::chrono::milliseconds(1000))) {
        }
        EXPECT_TRUE(page->html(page->count() - 1).contains(c.foot));
        EXPECT_EQ(page->code_page_changes(), c.code_page_changes);
    }
}

// Another program writing the page file anew, in place: the same file, not
// a new one put in its place. A write of the same length a moment later is
// told by its time.
void rewrite_in_place(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
    file.write(bytes);
    file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
}

// A page written anew in place under a reader is no longer the page it
// read: nothing more is read of it, and the pass over it ends. A page put
// in the file's place under its name, as the program writes its pages,
// leaves the page opened as it was.
TEST(SlicedPage, APageWrittenAnewInPlaceIsReadNoFurther)
{
    application();
    QTemporaryDir folder;
    const QByteArray html = report_page(300).toUtf8();
    QByteArray same_length = html;
    same_length.replace("Centrifugal", "Axial-flow!");
    const struct {
        const char* what;
        QByteArray bytes;
        bool in_place;
    } cases[] = {
        { "shorter", html.left(html.size() / 3), true },
        { "longer", html + "<p>more</p>", true },
        { "of the same length, later", same_length, true },
        { "a new file under its name", html.left(html.size() / 3), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = page_file(folder, html);
        const std::shared_ptr<SlicedPage> page = SlicedPage::open(path, kSmall);
        ASSERT_TRUE(page);
        // Read until a few slices are found, however long a piece takes to read.
        while (page->count() < 2 && !page->scan(std::chrono::milliseconds(0))) {
        }
        ASSERT_FALSE(page->scanned());
        const int found = page->count();
        ASSERT_GT(found, 1);
        if (c.in_place) {
            rewrite_in_place(path, c.bytes);
        } else {
            ASSERT_TRUE(QFile::rename(page_file(folder, c.bytes), path + u".new"_s));
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(QFile::rename(path + u".new"_s, path));
        }
        EXPECT_TRUE(page->scan(std::chrono::milliseconds(1000))) << "the pass ends";
        EXPECT_EQ(page->changed(), c.in_place);
        if (c.in_place) {
            EXPECT_FALSE(page->scanned());
            EXPECT_EQ(page->count(), found) << "no slice is found in what the file holds now";
            EXPECT_EQ(page->html(0), QString()) << "not even what was read before is read again";
        } else {
            EXPECT_TRUE(page->scanned());
            EXPECT_TRUE(page->html(page->count() - 1).contains(u"Records: 300"_s)) << "the page opened is read whole";
        }
    }
}

// A printer's PDF file as it is set up for a print.
QByteArray read_all(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QPrinter& pdf_printer(QPrinter& printer, const QString& pdf)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return printer;
}

// A page changed under its print, before it or while it goes, prints
// nothing: the print fails and says why, and leaves no file; a file of
// that name that it had not begun to write stays as it was.
TEST(PagePrinting, APageChangedUnderItsPrintPrintsNothingAndSaysWhy)
{
    application();
    QTemporaryDir folder;
    const QString html = report_page(1500);
    const struct {
        const char* what;
        SliceSizes sizes;
        int steps_before; // how far the print goes before the page changes
    } cases[] = {
        { "a long page, before its print", kSmall, 0 },
        { "a long page, while it prints", kSmall, 10 },
        { "a page of one slice", kWhole, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = page_file(folder, html.toUtf8());
        const std::shared_ptr<SlicedPage> page = SlicedPage::open(path, c.sizes);
        ASSERT_TRUE(page);
        const QString pdf = folder.filePath(u"print.pdf"_s);
        {
            QFile earlier(pdf);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier print");
        }
        QPrinter printer(QPrinter::HighResolution);
        PagePrint print(*page, pdf_printer(printer, pdf));
        for (int i = 0; i < c.steps_before; ++i)
            ASSERT_TRUE(print.step());
        rewrite_in_place(path, html.left(html.size() / 2).toUtf8());
        EXPECT_FALSE(print.finish());
        EXPECT_EQ(print.failure(), "The page changed after it was shown.");
        EXPECT_EQ(read_all(pdf), "earlier print") << "what the print had begun to write goes";
        EXPECT_EQ(QDir(folder.path()).entryList({ u"print.pdf.*"_s }), QStringList());
    }

    // Through the print that shows its progress: not printed for the page's
    // change, which the preview tells as it tells one it finds, with why.
    const QString path = page_file(folder, html.toUtf8());
    const std::shared_ptr<SlicedPage> page = SlicedPage::open(path, kSmall);
    rewrite_in_place(path, html.left(html.size() / 2).toUtf8());
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = folder.filePath(u"progress.pdf"_s);
    const forms::PrintResult result = print_page_with_progress(*page, pdf_printer(printer, pdf), nullptr);
    EXPECT_EQ(result.outcome, forms::PrintResult::Outcome::PageChanged);
    EXPECT_EQ(result.failure, "The page changed after it was shown.");
    EXPECT_FALSE(QFile::exists(pdf));
}

// A page changed under the view is said once, between events; what was laid
// out stays in sight, nothing more is read or laid out, and the count goes.
TEST(LongPageView, APageChangedUnderTheViewIsSaidOnceAndLaidOutNoFurther)
{
    application();
    QTemporaryDir folder;
    const QByteArray html = report_page(6000).toUtf8();
    const QString path = page_file(folder, html);
    LongPageView view;
    int told = 0;
    view.on_page_changed = [&] { ++told; };
    view.resize(800, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.show_page(SlicedPage::open(path, kSmall));
    ASSERT_FALSE(view.whole());
    EXPECT_TRUE(view.progress_shown());
    rewrite_in_place(path, html.left(html.size() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return told > 0; }, 60000));
    const int count = view.percent();
    // Slices drawn again are read again, and find the page changed too.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    view.viewport()->grab();
    QTest::qWait(100);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(view.progress_shown());
    EXPECT_FALSE(view.whole());
    EXPECT_EQ(view.percent(), count) << "nothing more is laid out";
}

// The count of how much of the page is laid out only goes forward, also when
// the layout begins again: at another width, or once a byte far into the
// page shows that it is written in Windows-1252.
TEST(LongPageView, TheCountOnlyGoesForward)
{
    application();
    QTemporaryDir folder;
    const QByteArray html = report_page(1200).toUtf8();
    const struct {
        const char* what;
        QByteArray bytes;
        bool narrowed;
    } cases[] = {
        { "the view narrowed half-way", html, true },
        { "a Windows-1252 byte near the end", QByteArray(html).insert(html.indexOf("Support:"), "Caf\xE9 "), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LongPageView view;
        view.resize(800, 600);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.show_page(SlicedPage::open(page_file(folder, c.bytes), kSmall));
        std::vector<int> counts { view.percent() };
        bool narrowed = false;
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] {
            counts.push_back(view.percent());
            if (c.narrowed && !narrowed && view.percent() > 30) {
                view.resize(600, 600);
                narrowed = true;
            }
        });
        beat.start(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.whole(); }, 60000));
        counts.push_back(view.percent());
        EXPECT_EQ(narrowed, c.narrowed);
        EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
        EXPECT_EQ(counts.back(), 100);
    }
}

TEST(SlicedPage, SlicesDrawWhatTheWholePageDraws)
{
    application();
    QTemporaryDir folder;
    for (const auto& [what, html] : { std::pair { "one long table", report_page(300) },
             std::pair { "two long tables", report_page(150, kJoined, 2) },
             std::pair { "a long outline", outline_page(1200) } }) {
        SCOPED_TRACE(what);
        const std::shared_ptr<SlicedPage> page = page_of(folder, html);
        ASSERT_GT(page->count(), 10);
        const QImage whole = drawn_whole(html, 900);
        const QImage sliced = drawn_in_slices(*page, 900);
        ASSERT_EQ(sliced.size(), whole.size());
        EXPECT_TRUE(sliced == whole);
    }
}

TEST(PageFiller, EndsPagesOnlyWhereNothingIsCut)
{
    using Piece = PageFiller::Piece;
    const auto same = [](const std::vector<Piece>& a, const std::vector<Piece>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Piece& x, const Piece& y) {
            return x.page == y.page && x.at == y.at && x.from == y.from && x.to == y.to;
        });
    };
    const struct {
        const char* what;
        std::vector<std::pair<qreal, std::vector<Span>>> stretches;
        std::vector<Piece> pieces;
    } cases[] = {
        { "fits on the page", { { 60, { { 0, 10 }, { 10, 60 } } } }, { { 0, 0, 0, 60 } } },
        { "the line across the end begins the next page below the margin",
            { { 150, { { 0, 40 }, { 40, 80 }, { 80, 120 }, { 120, 150 } } } },
            { { 0, 0, 0, 80 }, { 1, 5, 80, 150 } } },
        { "a tall line beside short ones is not cut", { { 130, { { 50, 130 }, { 50, 70 }, { 70, 90 } } } },
            { { 0, 0, 0, 50 }, { 1, 5, 50, 130 } } },
        { "a line taller than a page is cut where the page ends", { { 200, { { 0, 200 } } } },
            { { 0, 0, 0, 95 }, { 1, 5, 95, 185 }, { 2, 5, 185, 200 } } },
        { "the next stretch goes on below the last, on the same page",
            { { 30, { { 0, 30 } } }, { 30, { { 0, 30 } } }, { 30, { { 0, 30 } } }, { 30, { { 0, 30 } } } },
            { { 0, 0, 0, 30 }, { 0, 30, 0, 30 }, { 0, 60, 0, 30 }, { 1, 5, 0, 30 } } },
        { "a blank stretch is cut anywhere", { { 250, {} } }, { { 0, 0, 0, 95 }, { 1, 5, 95, 185 }, { 2, 5, 185, 250 } } },
        { "a block of lines that would cross the end goes on the next page whole",
            { { 150, { { 0, 40 }, { 40, 80 }, { 80, 120 }, { 120, 150 }, { 40, 120, true } } } },
            { { 0, 0, 0, 40 }, { 1, 5, 40, 120 }, { 2, 5, 120, 150 } } },
        { "a block taller than a page goes over pages between its lines",
            { { 200, { { 0, 40 }, { 40, 80 }, { 80, 120 }, { 120, 160 }, { 160, 200 }, { 0, 200, true } } } },
            { { 0, 0, 0, 80 }, { 1, 5, 80, 160 }, { 2, 5, 160, 200 } } },
        { "a block taller than a page starts where it stands",
            { { 200, { { 0, 30 }, { 30, 60 }, { 60, 90 }, { 90, 120 }, { 120, 150 }, { 150, 180 }, { 30, 180, true } } } },
            { { 0, 0, 0, 90 }, { 1, 5, 90, 180 }, { 2, 5, 180, 200 } } },
        { "a block that would leave a fresh page blank goes on from it between its lines",
            { { 120, { { 30, 60 }, { 60, 90 }, { 90, 120 }, { 30, 120, true } } } },
            { { 0, 0, 0, 90 }, { 1, 5, 90, 120 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PageFiller filler(100, 5);
        std::vector<Piece> pieces;
        for (const auto& [height, unbreakable] : c.stretches)
            for (const Piece& piece : filler.place(height, unbreakable))
                pieces.push_back(piece);
        EXPECT_TRUE(same(pieces, c.pieces));
    }
}

QString pdf_of(QTemporaryDir& folder, const QString& name, const std::function<bool(QPrinter&)>& print)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(name));
    EXPECT_TRUE(print(printer));
    return folder.filePath(name);
}

// A printer's page that keeps the text it is asked to draw, sheet by sheet.
class TextRecorder : public QPaintDevice {
public:
    std::vector<QStringList> sheets { {} };

    Sheets as_sheets()
    {
        return { this, QRectF(0, 0, width(), height()), [this] {
                    sheets.emplace_back();
                    return true;
                } };
    }
    // How many times a piece of text holding `text` was drawn.
    int drawn(const QString& text) const
    {
        int times = 0;
        for (const QStringList& sheet : sheets)
            for (const QString& item : sheet)
                times += item.contains(text) ? 1 : 0;
        return times;
    }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 4961; // A4 at 600 dots an inch
        case PdmHeight: return 7016;
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 600;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder& recorder)
            : QPaintEngine(QPaintEngine::AllFeatures)
            , m_recorder(recorder)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override { }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        void drawPath(const QPainterPath&) override { }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
        void drawTextItem(const QPointF&, const QTextItem& item) override { m_recorder.sheets.back() << item.text(); }
        Type type() const override { return QPaintEngine::User; }

    private:
        TextRecorder& m_recorder;
    };
    mutable Engine m_engine { *this };
};

// What a printed page holds is what searching or copying its PDF finds:
// every line of text once, however the page was cut.
TEST(PagePrinting, EachLineOfTextIsDrawnOnce)
{
    application();
    QTemporaryDir folder;
    const struct {
        const char* what;
        QString html;
        int lines;
        QString (*line)(int);
        QString heading;
    } cases[] = {
        { "a report", report_page(1400), 1400, [](int i) { return u"EQ%1"_s.arg(i, 6, 10, QChar(u'0')); }, u"Report:"_s },
        { "an outline", outline_page(3000), 3000,
            [](int i) { return u"ITEM\u00a0EQ%1\u00a0"_s.arg(i, 6, 10, QChar(u'0')); }, u"Printed by"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<SlicedPage> page = page_of(folder, c.html);
        ASSERT_GT(page->count(), 10);
        TextRecorder printed;
        ASSERT_TRUE(PagePrint(*page, printed.as_sheets()).finish());
        EXPECT_GT(printed.sheets.size(), 3u);
        EXPECT_EQ(printed.drawn(c.heading), 1);
        int wrong = 0;
        for (int i = 0; i < c.lines; ++i)
            if (printed.drawn(c.line(i)) != 1 && ++wrong < 4)
                ADD_FAILURE() << c.line(i).toStdString() << " drawn " << printed.drawn(c.line(i)) << " times";
        // The wrapped lines of a long value, each piece in one of them.
        for (int i = 0; c.html.contains(u"part0,"_s) && i < c.lines; i += 7)
            for (int part = 0; part < 12; ++part) {
                const QString text = u"pump%1part%2,"_s.arg(i).arg(part);
                if (printed.drawn(text) != 1 && ++wrong < 4)
                    ADD_FAILURE() << text.toStdString() << " drawn " << printed.drawn(text) << " times";
            }
        EXPECT_EQ(wrong, 0) << "lines drawn other than once";
    }
}

// What a reader of a PDF file finds on each of its sheets, in the layout
// of the sheet (poppler's pdftotext).
QStringList pdf_sheets(const QString& pdf)
{
    QProcess reader;
    reader.start(u"pdftotext"_s, { u"-layout"_s, pdf, u"-"_s });
    EXPECT_TRUE(reader.waitForFinished(120000)) << "pdftotext (poppler-utils) reads the PDF";
    QStringList sheets = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\f');
    if (!sheets.isEmpty() && sheets.back().trimmed().isEmpty())
        sheets.removeLast();
    return sheets;
}

// A sheet of a PDF file as a picture, `dpi` dots an inch (poppler's
// pdftoppm).
QImage pdf_picture(QTemporaryDir& folder, const QString& pdf, int sheet, int dpi)
{
    const QString picture = folder.filePath(u"sheet-%1"_s.arg(sheet));
    QProcess drawer;
    drawer.start(u"pdftoppm"_s, { u"-png"_s, u"-r"_s, QString::number(dpi), u"-f"_s, QString::number(sheet), u"-l"_s,
                                   QString::number(sheet), u"-singlefile"_s, pdf, picture });
    EXPECT_TRUE(drawer.waitForFinished(60000)) << "pdftoppm (poppler-utils) draws the PDF";
    return QImage(picture + u".png"_s);
}

// How many sheets hold the text.
int sheets_holding(const QStringList& sheets, const QString& text)
{
    return static_cast<int>(std::count_if(sheets.begin(), sheets.end(), [&](const QString& sheet) { return sheet.contains(text); }));
}

// The first sheet that holds the text, counted from 0; -1 when none does.
int sheet_holding(const QStringList& sheets, const QString& text)
{
    for (qsizetype i = 0; i < sheets.size(); ++i)
        if (sheets[i].contains(text))
            return static_cast<int>(i);
    return -1;
}

// The page printed to PDF through the printer, as the preview prints it.
QStringList printed_sheets(QTemporaryDir& folder, const QString& html, SliceSizes sizes)
{
    static int prints = 0;
    const std::shared_ptr<SlicedPage> page = page_of(folder, html, sizes);
    EXPECT_TRUE(page);
    const QString pdf = pdf_of(folder, u"print-%1.pdf"_s.arg(++prints), [&](QPrinter& p) { return print_page(*page, p); });
    return pdf_sheets(pdf);
}

// Slicing changes nothing on paper: a long page printed in slices holds on
// each sheet what it holds printed as one document.
TEST(PagePrinting, ALongPageIsPrintedSliceBySliceOnTheSameSheetsAsWhole)
{
    application();
    QTemporaryDir folder;
    const QString html = report_page(400);
    const QStringList whole = printed_sheets(folder, html, kWhole);
    ASSERT_GT(whole.size(), 5);
    EXPECT_EQ(printed_sheets(folder, html, kSmall), whole);

    const std::shared_ptr<SlicedPage> page = page_of(folder, html);
    ASSERT_TRUE(page->sliced());
    QPrinter nowhere(QPrinter::HighResolution);
    nowhere.setOutputFormat(QPrinter::PdfFormat);
    nowhere.setOutputFileName(u"/no/such/folder/sliced.pdf"_s);
    EXPECT_FALSE(print_page(*page, nowhere));
}

// On paper, a record's note that fits on a sheet is on one sheet, whether
// the page is printed as one document or in slices, and whether the note
// wraps or has a line break; the foot is on the last sheet.
TEST(PagePrinting, ARowThatFitsOnASheetIsPrintedOnOneSheet)
{
    application();
    QTemporaryDir folder;
    const struct {
        const char* what;
        QString html;
        int records;
        SliceSizes sizes;
    } cases[] = {
        { "a short report of notes with a line break", notes_page(10, 11, true), 10, {} },
        { "a short report of notes wrapped over seven lines", notes_page(125, 7, false), 125, {} },
        { "a long report of notes with a line break", notes_page(200, 11, true), 200, kSmall },
        { "a long report of notes wrapped over seven lines", notes_page(300, 7, false), 300, kSmall },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList sheets = printed_sheets(folder, c.html, c.sizes);
        ASSERT_GT(sheets.size(), 1);
        int split = 0;
        for (int r = 0; r < c.records; ++r) {
            const int start = sheet_holding(sheets, u"NOTE%1-START"_s.arg(r));
            const int end = sheet_holding(sheets, u"NOTE%1-END"_s.arg(r));
            ASSERT_GE(start, 0);
            if (start != end && ++split < 4)
                ADD_FAILURE() << "note " << r << " begins on sheet " << start + 1 << " and ends on sheet " << end + 1;
        }
        EXPECT_EQ(split, 0) << "notes split over two sheets";
        EXPECT_EQ(sheets_holding(sheets, u"Report:"_s), 1);
        EXPECT_TRUE(sheets.back().contains(u"Records: %1"_s.arg(c.records))) << "the foot is on the last sheet";
    }
}

// On paper, each line of an outline is on one sheet once: no sheet begins
// with the last line of the sheet before, whole or cut.
TEST(PagePrinting, NoLineIsPrintedOnTwoSheets)
{
    application();
    QTemporaryDir folder;
    for (const auto& [what, sizes] : { std::pair { "printed as one document", SliceSizes() },
             std::pair { "printed in slices", kSmall } }) {
        SCOPED_TRACE(what);
        const int items = 3000;
        const QStringList sheets = printed_sheets(folder, outline_page(items), sizes);
        ASSERT_GT(sheets.size(), 10);
        const QString text = sheets.join(u'\n');
        int wrong = 0;
        for (int i = 0; i < items; ++i) {
            const QString line = u"ITEM EQ%1 OF"_s.arg(i, 6, 10, QChar(u'0'));
            if (text.count(line) != 1 && ++wrong < 4)
                ADD_FAILURE() << line.toStdString() << " printed " << text.count(line) << " times";
        }
        EXPECT_EQ(wrong, 0) << "lines printed other than once";
        EXPECT_EQ(text.count(u"Printed by"_s), 1);
    }
}

// The leftmost and rightmost dark dots of the lowest row of the picture
// that is dark over a tenth of its width or more: the lowest rule drawn.
std::pair<int, int> lowest_rule(const QImage& picture)
{
    for (int y = picture.height() - 1; y >= 0; --y) {
        int left = -1;
        int right = -1;
        int dark = 0;
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 224) {
                left = left < 0 ? x : left;
                right = x;
                ++dark;
            }
        if (dark > picture.width() / 10)
            return { left, right };
    }
    return { -1, -1 };
}

// A sheet's table whose last cell is empty, as an item without a last
// update prints, then a rule: the rule runs under the table across the
// page, on paper and in the preview, as it does after a filled cell.
TEST(PagePrinting, ARuleAfterATableWhoseLastCellIsEmptyRunsUnderTheTable)
{
    application();
    QTemporaryDir folder;
    for (const QString& last : { QString(), u" "_s, u"01/02/2024 BOB"_s }) {
        SCOPED_TRACE(last.toStdString());
        const QString html = u"<html><body><table width=\"650\" cellpadding=\"2\" cellspacing=\"0\">\r\n"
                             "<tr><td>Equipment ID</td><td><b>EQ000001</b></td></tr>\r\n"
                             "<tr><td>Last update</td><td>%1</td></tr>\r\n</table>\r\n<hr>\r\n"
                             "<div>Support:</div></body></html>"_s.arg(last);
        const std::shared_ptr<SlicedPage> page = page_of(folder, html, {});
        const QString pdf = pdf_of(folder, u"sheet.pdf"_s, [&](QPrinter& p) { return print_page(*page, p); });
        const QImage sheet = pdf_picture(folder, pdf, 1, 50);
        ASSERT_FALSE(sheet.isNull());
        const auto [left, right] = lowest_rule(sheet);
        EXPECT_GE(left, 0) << "a rule is drawn";
        EXPECT_LT(left, sheet.width() / 10) << "the rule begins at the page's left";
        EXPECT_GT(right - left, sheet.width() * 7 / 10) << "the rule runs across the page";

        PageBrowser preview;
        preview.resize(900, 700);
        preview.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
        preview.show_page(page.get());
        QCoreApplication::processEvents();
        const QTextDocument& shown = *preview.document();
        const QTextBlock foot = shown.lastBlock();
        ASSERT_TRUE(foot.text().contains(u"Support:"_s));
        ASSERT_GT(foot.layout()->lineCount(), 0) << "the preview lays out the page's foot";
        const QTextBlock rule = foot.previous();
        ASSERT_TRUE(rule.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth));
        EXPECT_LE(shown.documentLayout()->blockBoundingRect(rule).left(), shown.documentMargin())
            << "the preview's rule begins at the page's left";
    }
}

int colours(const QImage& image)
{
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}

class LongPage : public QtViewTest {
protected:
    // A page file of `records` records, long enough to be cut as it is.
    QString write_page(int records)
    {
        const QString path = m_folder.filePath(u"page-%1.htm"_s.arg(records));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(report_page(records).toUtf8());
        return path;
    }
    QTemporaryDir m_folder;
};

// The view lays the first slices out at once and the rest while the event
// loop runs, then holds only the slices last drawn; whole, it draws what
// a text browser draws of the same page, pixel for pixel, wherever it is
// scrolled.
TEST_F(LongPage, TheLongViewDrawsWhatATextBrowserDrawsAndHoldsOnlyWhatItDraws)
{
    const QString html = report_page(300);
    std::shared_ptr<SlicedPage> page = page_of(m_folder, html);
    ASSERT_GT(page->count(), 20);
    LongPageView view;
    PageBrowser browser;
    for (QAbstractScrollArea* each : { static_cast<QAbstractScrollArea*>(&view), static_cast<QAbstractScrollArea*>(&browser) }) {
        each->resize(800, 600);
        each->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(each));
    }
    view.show_page(page);
    browser.show_page(page_of(m_folder, html, kWhole).get());
    EXPECT_FALSE(view.whole());
    EXPECT_TRUE(view.progress_shown());
    EXPECT_LT(view.percent(), 50);
    int turns = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { ++turns; });
    beat.start(0);
    ASSERT_TRUE(wait_until([&] { return view.whole(); }, 60000));
    EXPECT_GT(turns, 10) << "the event loop ran between the slices";
    browser.document()->documentLayout()->documentSize(); // the browser lays out the rest too
    EXPECT_FALSE(view.progress_shown());
    EXPECT_EQ(view.percent(), 100);
    settle();
    QScrollBar& ours = *view.verticalScrollBar();
    QScrollBar& theirs = *browser.verticalScrollBar();
    ASSERT_EQ(ours.maximum(), theirs.maximum());
    for (int at : { 0, ours.maximum() / 3, ours.maximum() / 2 + 17, ours.maximum() }) {
        SCOPED_TRACE(at);
        ours.setValue(at);
        theirs.setValue(at);
        settle();
        const QImage drawn = view.viewport()->grab().toImage();
        EXPECT_TRUE(drawn == browser.viewport()->grab().toImage());
        EXPECT_GT(colours(drawn), 3) << "the page is drawn, not left blank";
        EXPECT_LE(view.documents_held(), 4);
    }
}

TEST_F(LongPage, TheBrowserControlShowsALongPageInSlicesAndPrintsThePageItShows)
{
    auto& form = show_gallery();
    auto* control = static_cast<WebBrowserView*>(window->view_of(form.webSheet));
    const QString path = write_page(1500);
    form.webSheet.navigate(path.toStdString());
    EXPECT_TRUE(control->long_page()->isVisible());
    EXPECT_FALSE(control->page()->isVisible());
    EXPECT_TRUE(control->page()->toPlainText().isEmpty()) << "the text browser let go of the last page";
    ASSERT_TRUE(wait_until([&] { return control->long_page()->whole(); }, 60000));
    EXPECT_EQ(control->long_page()->refused(), QStringList { u"http://example.com/logo.png"_s });

    // A click on the page is one click on the control, as on a short page.
    int clicks = 0;
    form.webSheet.on_click = [&] { ++clicks; };
    QTest::mouseClick(control->long_page()->viewport(), Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_EQ(clicks, 1);

    // The print takes the page shown, though the file changed since.
    std::shared_ptr<SlicedPage> shown = control->long_page()->page();
    QFile(path).resize(0);
    EXPECT_EQ(shown_or_read(path), shown);
    shown.reset();

    form.webSheet.navigate("about:blank");
    EXPECT_TRUE(control->page()->isVisible());
    QTest::mouseClick(control->page()->viewport(), Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(control->long_page()->page(), nullptr);
    EXPECT_EQ(shown_or_read(path)->html(0), QString()) << "read afresh once no view shows it";
}

// The keys that move about a document scroll the page the browser control
// shows, a short page as a long one, once the page has the focus.
TEST_F(LongPage, TheKeysThatMoveAboutAPageScrollIt)
{
    auto& form = show_gallery();
    auto* control = static_cast<WebBrowserView*>(window->view_of(form.webSheet));
    for (int records : { 40, 1500 }) {
        SCOPED_TRACE(records);
        form.webSheet.navigate(write_page(records).toStdString());
        const bool sliced = records > 100;
        QAbstractScrollArea* shown = sliced ? static_cast<QAbstractScrollArea*>(control->long_page())
                                            : static_cast<QAbstractScrollArea*>(control->page());
        ASSERT_EQ(control->long_page()->isVisible(), sliced);
        if (sliced) {
            ASSERT_TRUE(wait_until([&] { return control->long_page()->whole(); }, 60000));
        }
        settle();
        QScrollBar& bar = *shown->verticalScrollBar();
        ASSERT_GT(bar.maximum(), 3 * bar.pageStep()) << "the page is several screens long";
        QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        ASSERT_EQ(form.active_control(), &form.webSheet);

        QTest::keyClick(shown, Qt::Key_PageDown);
        EXPECT_EQ(bar.value(), bar.pageStep());
        QTest::keyClick(shown, Qt::Key_Down);
        EXPECT_EQ(bar.value(), bar.pageStep() + bar.singleStep());
        QTest::keyClick(shown, Qt::Key_Up);
        QTest::keyClick(shown, Qt::Key_Space);
        EXPECT_EQ(bar.value(), 2 * bar.pageStep());
        QTest::keyClick(shown, Qt::Key_PageUp);
        QTest::keyClick(shown, Qt::Key_PageUp);
        EXPECT_EQ(bar.value(), 0);
        QTest::keyClick(shown, Qt::Key_End);
        EXPECT_EQ(bar.value(), bar.maximum());
        QTest::keyClick(shown, Qt::Key_Home);
        EXPECT_EQ(bar.value(), 0);
    }
}

// The first screen shows as soon as the pass over the file has found the
// slices it needs; the rest of the file is read while the event loop runs,
// and a view that goes lets go of the page at once.
TEST_F(LongPage, TheViewShowsTheFirstSlicesBeforeThePassOverTheFileIsDone)
{
    const QString path = m_folder.filePath(u"long.htm"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(report_page(6000).toUtf8());
    }
    std::shared_ptr<SlicedPage> page = SlicedPage::open(path);
    ASSERT_GT(page->size(), 3 * SliceSizes().piece);
    auto view = std::make_unique<LongPageView>();
    view->resize(800, 600);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->show_page(page);
    EXPECT_FALSE(page->scanned()) << "the first screen read no more than it shows";
    EXPECT_TRUE(view->progress_shown());
    EXPECT_GT(colours(view->viewport()->grab().toImage()), 3) << "the first screen is drawn";
    ASSERT_TRUE(wait_until([&] { return page->scanned(); }, 60000));
    EXPECT_FALSE(view->whole()) << "the layout goes on after the pass";
    const std::weak_ptr<SlicedPage> held = page;
    page.reset();
    view.reset();
    EXPECT_TRUE(held.expired());
}

// A print of a long page shows how far it has come from its first slice
// on; stopped, it prints nothing and leaves no file.
TEST_F(LongPage, APrintShowsHowFarItHasComeAndAStoppedPrintLeavesNoFile)
{
    const std::shared_ptr<SlicedPage> page = page_of(m_folder, report_page(1500));
    ASSERT_GT(page->count(), 20);
    const auto progress = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QProgressDialog*>(widget))
                return dialog;
        return static_cast<QProgressDialog*>(nullptr);
    };
    for (const bool stop : { false, true }) {
        SCOPED_TRACE(stop ? "stopped" : "whole");
        const QString pdf = m_folder.filePath(stop ? u"stopped.pdf"_s : u"whole.pdf"_s);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        int seen = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QProgressDialog* dialog = progress()) {
                ++seen;
                if (stop)
                    dialog->cancel();
            }
        });
        watch.start(0);
        EXPECT_EQ(print_page_with_progress(*page, printer, nullptr).outcome,
            stop ? forms::PrintResult::Outcome::Cancelled : forms::PrintResult::Outcome::Printed);
        EXPECT_GT(seen, 0) << "the progress was there while the page printed";
        EXPECT_EQ(QFile::exists(pdf), !stop);
        EXPECT_EQ(progress(), nullptr) << "the progress is gone with the print";
    }
}

// The sheets of a PDF file, as a reader counts them (poppler's pdfinfo).
int pdf_page_count(const QString& pdf)
{
    QProcess reader;
    reader.start(u"pdfinfo"_s, { pdf });
    EXPECT_TRUE(reader.waitForFinished(60000)) << "pdfinfo (poppler-utils) reads the PDF";
    const QString info = QString::fromUtf8(reader.readAllStandardOutput());
    const qsizetype at = info.indexOf(u"Pages:"_s);
    return at < 0 ? -1 : info.mid(at + 6).section(u'\n', 0, 0).trimmed().toInt();
}

// The page printed to `pdf` with the printer set as the print dialog sets
// it; false when the print failed.
bool print_as_chosen(SlicedPage& page, const QString& pdf, const std::function<void(QPrinter&)>& choose)
{
    QPrinter printer(QPrinter::HighResolution);
    pdf_printer(printer, pdf);
    choose(printer);
    return print_page(page, printer);
}

// What the print dialog chose goes to paper: the sheets of its range, as
// many copies, collated or each sheet in a row, first or last sheet first;
// a range past the last sheet prints nothing and says so. Each sheet holds
// what the same sheet of the whole print holds.
TEST(PagePrinting, PrintsTheSheetsCopiesAndOrderTheDialogChose)
{
    application();
    QTemporaryDir folder;
    const QString html = report_page(200);
    const auto from_to = [](int from, int to) { return [=](QPrinter& p) { p.setPrintRange(QPrinter::PageRange); p.setFromTo(from, to); }; };
    const struct {
        const char* what;
        std::function<void(QPrinter&)> choose;
        std::vector<int> sheets; // of the whole print, from 0
    } cases[] = {
        { "pages from 2 to 3", from_to(2, 3), { 1, 2 } },
        { "pages 1, 3 and 5 to 6",
            [](QPrinter& p) {
                p.setPrintRange(QPrinter::PageRange);
                p.setPageRanges(QPageRanges::fromString(u"1,3,5-6"_s));
            },
            { 0, 2, 4, 5 } },
        { "two copies of pages 2 to 3, collated",
            [&](QPrinter& p) {
                from_to(2, 3)(p);
                p.setCopyCount(2);
                p.setCollateCopies(true);
            },
            { 1, 2, 1, 2 } },
        { "two copies of pages 2 to 3, not collated",
            [&](QPrinter& p) {
                from_to(2, 3)(p);
                p.setCopyCount(2);
                p.setCollateCopies(false);
            },
            { 1, 1, 2, 2 } },
        { "pages 2 to 4, last first",
            [&](QPrinter& p) {
                from_to(2, 4)(p);
                p.setPageOrder(QPrinter::LastPageFirst);
            },
            { 3, 2, 1 } },
        { "two collated copies of pages 1 to 2, last first",
            [&](QPrinter& p) {
                from_to(1, 2)(p);
                p.setCopyCount(2);
                p.setPageOrder(QPrinter::LastPageFirst);
            },
            { 1, 0, 1, 0 } },
        { "a range that runs past the last sheet", from_to(6, 99), {} }, // the sheets from 6 on, set below
    };
    for (const auto& [how, sizes] : { std::pair { "printed as one document", kWhole }, std::pair { "printed in slices", kSmall } }) {
        SCOPED_TRACE(how);
        const std::shared_ptr<SlicedPage> page = page_of(folder, html, sizes);
        const QString all_pdf = folder.filePath(u"all.pdf"_s);
        ASSERT_TRUE(print_as_chosen(*page, all_pdf, [](QPrinter&) { }));
        const QStringList all = pdf_sheets(all_pdf);
        ASSERT_GE(all.size(), 7);
        ASSERT_EQ(pdf_page_count(all_pdf), all.size());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            std::vector<int> expected = c.sheets;
            for (int s = 5; c.sheets.empty() && s < all.size(); ++s)
                expected.push_back(s);
            const QString pdf = folder.filePath(u"chosen.pdf"_s);
            QFile::remove(pdf);
            ASSERT_TRUE(print_as_chosen(*page, pdf, c.choose));
            const QStringList sheets = pdf_sheets(pdf);
            EXPECT_EQ(pdf_page_count(pdf), static_cast<int>(expected.size()));
            ASSERT_EQ(sheets.size(), static_cast<qsizetype>(expected.size()));
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(sheets[static_cast<qsizetype>(i)], all[expected[i]]) << "sheet " << i + 1;
        }

        // No sheet of the range: nothing printed, and a word of why.
        QPrinter printer(QPrinter::HighResolution);
        const QString none = folder.filePath(u"none.pdf"_s);
        pdf_printer(printer, none);
        from_to(all.size() + 1, all.size() + 5)(printer);
        PagePrint print(*page, printer);
        EXPECT_FALSE(print.finish());
        EXPECT_EQ(print.failure(), u"The printout has only %1 pages."_s.arg(all.size()).toStdString());
        EXPECT_FALSE(QFile::exists(none));
    }
}

// A print of the first sheets of a long page reads no further in its file
// than they need: part of a report of hundreds of sheets prints at once.
TEST(PagePrinting, APrintOfTheFirstSheetsReadsNoFurtherThanThey)
{
    application();
    QTemporaryDir folder;
    const std::shared_ptr<SlicedPage> page = SlicedPage::open(page_file(folder, report_page(6000).toUtf8()), kSmall);
    ASSERT_TRUE(page);
    const QString pdf = folder.filePath(u"first.pdf"_s);
    ASSERT_TRUE(print_as_chosen(*page, pdf, [](QPrinter& p) {
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(2, 3);
    }));
    EXPECT_EQ(pdf_page_count(pdf), 2);
    EXPECT_LT(page->scanned_bytes(), page->size() / 10);
}

// A page shaped as the item sheet: a heading table, the company, a table
// of `rows` fields and the notes, and the foot of support lines.
// `before_heading` stands in the body before the heading.
QString item_sheet(const QString& notes, int rows = 30, const QString& before_heading = {})
{
    QString page = u"<html><head><style>body { font-family: Arial; font-size: 9pt; } "
                   "td { font-size: 8pt; vertical-align: top; }</style></head><body>\r\n"_s
        + before_heading
        + u"<table width=\"650\" cellpadding=\"0\" cellspacing=\"0\"><tr><td><b>Acme Works</b></td>"
          "<td align=\"right\"><b>Equipment Information</b><br>Printed by BOB</td></tr></table>\r\n"
          "<div>\r\nSITE\r\n</div>\r\n<hr>\r\n<table width=\"650\" cellpadding=\"2\" cellspacing=\"0\">\r\n"_s;
    for (int r = 0; r < rows; ++r)
        page += u"<tr><td>Field %1</td><td><b>VALUE %1</b></td></tr>\r\n"_s.arg(r);
    page += u"<tr><td>Notes</td><td><b>"_s + notes + u"</b></td></tr>\r\n<tr><td>Last update</td><td></td></tr>\r\n"
            "</table>\r\n<hr>\r\n<div>Support:</div>\r\n<div>\r\nSite Administrator\r\n</div>\r\n<div>\r\n"
            "admin@localhost\r\n</div>\r\n<p>Records: 1 &middot; Keldor</p>\r\n</body>\r\n</html>\r\n"_s;
    return page;
}

// How many times each word of the text stands in it.
std::map<QString, int> word_counts(const QString& text)
{
    std::map<QString, int> counts;
    for (const QString& word : text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts))
        ++counts[word];
    return counts;
}

// A row taller than a sheet (an item's notes of 150 lines, typed on lines
// of their own or as one long paragraph; a heading standing in a table a
// template's loose cells begin) starts where it stands and goes on over the
// sheets: no sheet is blank, each line is printed once, nothing is hidden
// under a sheet's edge, and the foot is whole on the last sheet.
TEST(PagePrinting, ARowTallerThanASheetStartsWhereItStands)
{
    application();
    QTemporaryDir folder;
    QStringList lines;
    for (int n = 1; n <= 150; ++n)
        lines << u"Line%1 of the service notes: checked seals and bearings"_s.arg(n);
    QStringList words;
    for (int n = 1; n <= 2400; ++n)
        words << u"word%1"_s.arg(n);
    const QString loose_cells = u"<td>Form QF-12</td>\r\n<td>North plant</td>\r\n"_s;
    const struct {
        const char* what;
        QString html;
        QString first; // the first text of the tall row
        QStringList once;
    } cases[] = {
        { "notes of 150 lines", item_sheet(lines.join(u"<br>"_s)), u"Line1 "_s, lines },
        { "notes of one long paragraph", item_sheet(words.join(u' ')), u"word1 "_s, words },
        { "a template's loose cells before the heading", item_sheet(lines.join(u"<br>"_s), 30, loose_cells),
            u"Form QF-12"_s, lines },
    };
    for (const auto& c : cases) {
        for (const auto& [how, sizes] : { std::pair { "as one document", kWhole }, std::pair { "in slices", kSmall } }) {
            SCOPED_TRACE(std::string(c.what) + ", " + how);
            const QStringList sheets = printed_sheets(folder, c.html, sizes);
            ASSERT_GE(sheets.size(), 3);
            for (qsizetype i = 0; i < sheets.size(); ++i)
                EXPECT_FALSE(sheets[i].trimmed().isEmpty()) << "sheet " << i + 1 << " is blank";
            EXPECT_EQ(sheet_holding(sheets, c.first), 0) << "the row starts on the first sheet";
            const std::map<QString, int> counts = word_counts(sheets.join(u' '));
            int wrong = 0;
            for (const QString& line : c.once) {
                const QString word = line.section(u' ', 0, 0);
                const auto found = counts.find(word);
                if ((found == counts.end() || found->second != 1) && ++wrong < 4)
                    ADD_FAILURE() << word.toStdString() << " printed " << (found == counts.end() ? 0 : found->second) << " times";
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_TRUE(sheets.back().contains(u"Support:"_s) && sheets.back().contains(u"Records: 1"_s))
                << "the foot is whole on the last sheet";
        }
    }
}

// The foot of a page (the support lines and the count after the last
// table) goes to paper on one sheet, wherever the sheet before it ends; an
// outline, which has no table after its heading, begins on the first sheet.
TEST(PagePrinting, TheFootOfAPageStaysTogether)
{
    application();
    QTemporaryDir folder;
    int moved = 0;
    for (int rows = 40; rows <= 80; rows += 2) {
        SCOPED_TRACE(rows);
        const QStringList sheets = printed_sheets(folder, item_sheet(u"none"_s, rows), {});
        const int support = sheet_holding(sheets, u"Support:"_s);
        EXPECT_EQ(support, sheet_holding(sheets, u"admin@localhost"_s));
        EXPECT_EQ(support, sheet_holding(sheets, u"Records: 1"_s));
        EXPECT_EQ(support, sheets.size() - 1);
        moved += support > sheet_holding(sheets, u"Last update"_s) ? 1 : 0;
    }
    EXPECT_GT(moved, 0) << "some foot crossed a sheet's end";
    // The same at the end of a long page.
    const QStringList report = printed_sheets(folder, report_page(400), kSmall);
    EXPECT_EQ(sheet_holding(report, u"Support:"_s), sheet_holding(report, u"Records: 400"_s));

    for (const int items : { 100, 130, 160 }) {
        SCOPED_TRACE(items);
        const QStringList outline = printed_sheets(folder, outline_page(items), {});
        EXPECT_EQ(sheet_holding(outline, u"ITEM EQ000000"_s), 0);
    }
}

// The temporaries a print to `pdf` writes beside it.
QStringList temporaries_of(const QString& pdf)
{
    const QFileInfo target(pdf);
    return target.dir().entryList({ target.fileName() + u".keldor-*"_s }, QDir::Files);
}

// A print to a file writes a temporary beside it and puts it in the file's
// place once the print is whole: a stopped print leaves the file as it was,
// and the printer names the file again either way.
TEST(PagePrinting, APrintToAFileReplacesItOnlyOnceWhole)
{
    application();
    QTemporaryDir folder;
    const std::shared_ptr<SlicedPage> page = page_of(folder, report_page(1500));
    for (const bool stopped : { true, false }) {
        SCOPED_TRACE(stopped ? "stopped" : "whole");
        const QString pdf = folder.filePath(u"print.pdf"_s);
        {
            QFile earlier(pdf);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
            earlier.write("earlier print");
        }
        QPrinter printer(QPrinter::HighResolution);
        PagePrint print(*page, pdf_printer(printer, pdf));
        while (print.pages() < 3)
            ASSERT_TRUE(print.step());
        EXPECT_EQ(read_all(pdf), "earlier print") << "the file stays as it was while the print goes";
        EXPECT_EQ(temporaries_of(pdf).size(), 1);
        if (stopped) {
            print.stop();
            EXPECT_EQ(read_all(pdf), "earlier print");
        } else {
            ASSERT_TRUE(print.finish());
            EXPECT_TRUE(read_all(pdf).startsWith("%PDF"));
            EXPECT_GT(pdf_page_count(pdf), 3);
        }
        EXPECT_EQ(temporaries_of(pdf), QStringList());
        EXPECT_EQ(printer.outputFileName(), pdf);
    }
}

using keldor::testing::fill_up;
using keldor::testing::output_of;

// A print to a file on a disk too full to hold it (nothing free, or a few
// KB) says so with the system's error and leaves the file of its name as
// it was: a file it would have replaced byte for byte, no file where there
// was none, and no temporary. Each page the program prints goes through
// the same print to a file: the item sheet, a report, and the outline of
// the hierarchy and of the tree.
TEST(PagePrinting, APrintToAFileOnAFullDiskSaysSoAndLeavesTheFileAsItWas)
{
    application();
    QTemporaryDir folder;
    const QString disk = folder.filePath(u"disk"_s);
    ASSERT_TRUE(QDir().mkpath(disk));
    const QByteArray earlier = [&] {
        const std::shared_ptr<SlicedPage> page = page_of(folder, report_page(20));
        const QString pdf = folder.filePath(u"earlier.pdf"_s);
        return print_as_chosen(*page, pdf, [](QPrinter&) { }) ? read_all(pdf) : QByteArray();
    }();
    ASSERT_TRUE(earlier.startsWith("%PDF"));
    constexpr std::size_t kFewKb = 8 * 1024;
    const struct {
        const char* what;
        QString html;
    } pages[] = {
        { "the item sheet", item_sheet(u"checked seals"_s) },
        { "a report", report_page(300) },
        { "an outline", outline_page(400) },
    };
    for (const auto& page : pages) {
        const QString path = page_file(folder, page.html.toUtf8());
        {
            // Whole, the print needs more than the few KB left.
            const QString whole = folder.filePath(u"whole.pdf"_s);
            ASSERT_EQ(output_of({ KELDOR_PRINT_PAGE, path.toStdString(), whole.toStdString() }), "printed\n");
            ASSERT_GT(QFileInfo(whole).size(), static_cast<qint64>(kFewKb + 4096)) << page.what;
        }
        for (const std::size_t free_bytes : { std::size_t(0), kFewKb }) {
            for (const bool over_a_file : { true, false }) {
                SCOPED_TRACE(std::string(page.what) + (over_a_file ? ", over a file" : ", to a new name") + ", "
                    + std::to_string(free_bytes) + " bytes free");
                const std::string pdf = disk.toStdString() + "/print.pdf";
                const auto answer = keldor::testing::on_small_file_system(disk.toStdString(), 256 * 1024, [&] {
                    if (over_a_file) {
                        QFile file(QString::fromStdString(pdf));
                        if (!file.open(QIODevice::WriteOnly) || file.write(earlier) != earlier.size() || !file.flush())
                            return std::string("the earlier file could not be written");
                    }
                    if (!fill_up(disk.toStdString(), free_bytes))
                        return std::string("the disk could not be filled");
                    const std::string printed = output_of({ KELDOR_PRINT_PAGE, path.toStdString(), pdf });
                    const QString named = QString::fromStdString(pdf);
                    const std::string file = !QFile::exists(named) ? "no file"
                        : read_all(named) == earlier                 ? "the file as it was"
                                                                     : "a file of " + std::to_string(QFileInfo(named).size()) + " bytes";
                    return printed + file + ", " + std::to_string(temporaries_of(named).size()) + " temporaries";
                });
                if (!answer)
                    GTEST_SKIP() << "no file system can be mounted here";
                EXPECT_EQ(*answer,
                    std::string("failed 61: Disk full\n") + (over_a_file ? "the file as it was" : "no file") + ", 0 temporaries");
            }
        }
    }
}

// A program killed while it prints to a file leaves the file as it was; its
// temporary is swept up by the next print of that file.
TEST(PagePrinting, AKilledPrintLeavesTheFileAsItWas)
{
    application();
    QTemporaryDir folder;
    const QString path = page_file(folder, report_page(3000).toUtf8());
    const QString pdf = folder.filePath(u"print.pdf"_s);
    {
        QFile earlier(pdf);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier print");
    }
    QProcess child;
    child.start(QStringLiteral(KELDOR_PRINT_AND_WAIT), { path, pdf });
    ASSERT_TRUE(child.waitForStarted(60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return child.canReadLine() || child.state() != QProcess::Running; }, 120000));
    ASSERT_EQ(child.readLine().trimmed(), "under way");
    EXPECT_EQ(read_all(pdf), "earlier print");
    ASSERT_EQ(temporaries_of(pdf).size(), 1);
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(read_all(pdf), "earlier print") << "the killed print left the file as it was";
    EXPECT_EQ(temporaries_of(pdf).size(), 1) << "and its temporary";

    const std::shared_ptr<SlicedPage> page = SlicedPage::open(path);
    ASSERT_TRUE(page);
    ASSERT_TRUE(print_as_chosen(*page, pdf, [](QPrinter&) { }));
    EXPECT_GT(pdf_page_count(pdf), 3);
    EXPECT_EQ(temporaries_of(pdf), QStringList()) << "the next print swept it up";
}

// The view keeps the place it was scrolled to while it lays the page out:
// when a byte far into the page shows that the page is in Windows-1252,
// what was laid out before that byte stays as it was, and the view with
// it; narrowed, the view goes back to its place once it is laid out anew.
TEST(LongPageView, KeepsThePlaceScrolledToWhileItLaysThePageOut)
{
    application();
    QTemporaryDir folder;
    const QByteArray html = report_page(1500).toUtf8();
    const struct {
        const char* what;
        QByteArray bytes;
        bool narrowed;
    } cases[] = {
        { "a Windows-1252 byte far into the page", QByteArray(html).insert(html.indexOf("EQ001350"), "Caf\xE9 "), false },
        { "the view narrowed", html, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<SlicedPage> page = SlicedPage::open(page_file(folder, c.bytes), kSmall);
        LongPageView view;
        view.resize(800, 600);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.show_page(page);
        QScrollBar& bar = *view.verticalScrollBar();
        int scrolled_to = -1;
        int lowest_after = std::numeric_limits<int>::max();
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] {
            if (scrolled_to < 0 && view.percent() > 40) {
                bar.setValue(bar.maximum()); // as a user drags the bar down
                scrolled_to = bar.value();
                if (c.narrowed)
                    view.resize(600, 600);
            } else if (scrolled_to >= 0) {
                lowest_after = std::min(lowest_after, bar.value());
            }
        });
        beat.start(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.whole(); }, 60000));
        ASSERT_GT(scrolled_to, 0);
        if (c.narrowed) {
            // Narrower, the page is taller: its place lies lower.
            EXPECT_GE(bar.value(), scrolled_to);
            EXPECT_LT(bar.value(), scrolled_to * 3 / 2);
        } else {
            EXPECT_EQ(page->code_page_changes(), 1) << "the layout began again for the code page";
            EXPECT_EQ(lowest_after, scrolled_to) << "the view never went back";
            EXPECT_EQ(bar.value(), scrolled_to);
        }
    }
}

}
}
