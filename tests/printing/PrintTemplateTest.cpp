#include "printing/PrintTemplate.h"
#include "printing/ReportPrint.h"

#include "support/ReportOutputStandIn.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/vb/Error.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"
#include "platform/vb/TextFile.h"
#include "services/SharedState.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace printing {
namespace {

namespace fs = std::filesystem;

class FillTemplate : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("keldor-print-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "prog");
        fs::create_directories(root / "pages");
        vb::set_app_path((root / "prog").string());
        set_page_folder((root / "pages").string());
    }
    void TearDown() override
    {
        set_page_folder("");
        fs::remove_all(root);
    }
    void write_template(const std::string& bytes)
    {
        std::ofstream(root / "prog" / "tblpnt.htm", std::ios::binary) << bytes;
    }
    std::string page()
    {
        std::ifstream in(root / "pages" / "tbltmp.htm", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path root;
};

std::vector<ReplacementTag> sample_rules(bool fin)
{
    return {
        { "_F01!", TagKind::Inline, "PUMP-1" },
        { "_F07!", TagKind::Masked, "A-77", fin },
        { "_F39!", TagKind::Inline, "see _F44!" },
        { "_F44!", TagKind::WholeLine, "Acme Ltd" },
        { "_F45!", TagKind::WholeLine, "1 Road" },
        { std::string(kUserTag), TagKind::Inline, "ANN" },
    };
}

TEST_F(FillTemplate, AppliesEachKindInOrder)
{
    struct Case {
        const char* name;
        std::string line;
        bool fin;
        std::string expected;
    };
    const Case cases[] = {
        { "inline twice", "<b>_F01!</b>/_F01!", true, "<b>PUMP-1</b>/PUMP-1" },
        { "masked hidden", "_F07! and _F07!", false, "***** and *****" },
        { "masked shown", "_F07! and _F07!", true, "A-77 and A-77" },
        { "whole line drops markup", "<td>_F44!</td>", true, "Acme Ltd" },
        { "later whole line wins", "_F01! _F45!", true, "1 Road" },
        { "value holding a later tag is written as it stands", "<p>_F39!</p>", true, "<p>see _F44!</p>" },
        { "look-alikes copied", "_f01! _F01 _F99! _F7!", true, "_f01! _F01 _F99! _F7!" },
        { "user tag", "by ////USER\\\\\\\\.", true, "by ANN." },
        { "no tags", "<html>", true, "<html>" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyRules(c.line, sample_rules(c.fin)), c.expected) << c.name;
}

// What a value holds shows as written and adds no markup; the template's
// own markup stays as it is.
TEST_F(FillTemplate, ValuesAreEscapedAndTheTemplateIsNot)
{
    const std::string script = "<script>alert(\"x\" & 'y')</script>";
    const std::string escaped = "&lt;script&gt;alert(&quot;x&quot; &amp; &#39;y&#39;)&lt;/script&gt;";
    ReplacementTag table { "_!_", TagKind::Inline, "" };
    table.write_value = [](PageSink& out, int) { out.write("<TABLE><TR><TD>a</TD></TR></TABLE>"); };
    table.form = ValueForm::Html;
    const std::vector<ReplacementTag> rules {
        { "_F01!", TagKind::Inline, script },
        { "_F07!", TagKind::Masked, script, true },
        { "_F08!", TagKind::Masked, script, false },
        { "_F39!", TagKind::Inline, "a<b\r\nc & d\r\n", true, {}, ValueForm::TextLines },
        { "_F44!", TagKind::WholeLine, "Smith & <Sons>" },
        { std::string(kHeaderPictureTag), TagKind::HeaderPicture, "/pics/a&b \"1\".jpg", true },
        table,
    };
    struct Case {
        const char* line;
        std::string expected;
    };
    const Case cases[] = {
        { "<b class=\"v\">_F01!</b>", "<b class=\"v\">" + escaped + "</b>" },
        { "_F07!|_F08!", escaped + "|*****" },
        { "<p>_F39!</p>", "<p>a&lt;b<br>c &amp; d<br></p>" },
        { "<td>_F44!</td>", "Smith &amp; &lt;Sons&gt;" },
        { "<img src=\"cmp.jpg\">", "<img src=\"/pics/a&amp;b &quot;1&quot;.jpg\">" },
        { "<div>_!_</div>", "<div><TABLE><TR><TD>a</TD></TR></TABLE></div>" },
        { "<script>var a = 1 & 2;</script>", "<script>var a = 1 & 2;</script>" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyRules(c.line, rules), c.expected) << c.line;

    std::vector<std::string> before;
    EXPECT_EQ(ApplyRules("<p>_F97!</p>", { { "_F97!", TagKind::HierarchyText, "A<1>\r\n  B & C\r\n" } }, &before),
        "<p>A&lt;1&gt;<br>&nbsp;&nbsp;B&nbsp;&amp;&nbsp;C<br></p>");
}

// The rules of a print with `notes` in the item's notes, ahead of every
// other rule (so that each later rule would find a tag the notes hold), and
// one rule of each kind a template knows.
std::vector<ReplacementTag> rules_after_notes(const std::string& notes)
{
    ReplacementTag table { std::string(kReportTableTag), TagKind::Inline, "" };
    table.write_value = [](PageSink& out, int) { out.write("<TABLE></TABLE>"); };
    table.form = ValueForm::Html;
    return {
        { "_F39!", TagKind::Inline, notes, true, {}, ValueForm::TextLines },
        { "_F01!", TagKind::Inline, "PUMP-1" },
        { "_F07!", TagKind::Masked, "A-77", true },
        { "_F08!", TagKind::Masked, "B-88", false },
        { "_F44!", TagKind::WholeLine, "Acme Ltd" },
        { "_F97!", TagKind::HierarchyText, "A B" },
        { std::string(kUserTag), TagKind::Inline, "ANN" },
        { std::string(kHierarchyTitleTag), TagKind::Inline, "ITEM HIERARCHY" },
        { std::string(kHeaderPictureTag), TagKind::HeaderPicture, "/pics/own.jpg", true },
        table,
    };
}

// A value is written as it stands: the tags it holds, of every kind, and a
// tag made of the value's end and the template's text after it (or the
// template's text and the value's start) are printed as typed, on the page
// and in memory alike; the template's own tags around it still fill.
TEST_F(FillTemplate, AValueHoldingTagsIsPrintedAsTyped)
{
    struct Case {
        const char* name;
        std::string notes;
        std::string line;
        std::string expected;
    };
    const std::string user_tag(kUserTag);
    const Case cases[] = {
        { "one tag", "_F08!", "<p>_F39!</p>", "<p>_F08!</p>" },
        { "several tags", "_F01! _F07! _F01!_F01!", "<p>_F39!</p>", "<p>_F01! _F07! _F01!_F01!</p>" },
        { "inline", "by _F01!", "<p>_F39!</p>", "<p>by _F01!</p>" },
        { "masked, shown", "_F07!", "<p>_F39!</p>", "<p>_F07!</p>" },
        { "whole line", "_F44!", "<p>_F39!</p>", "<p>_F44!</p>" },
        { "hierarchy text", "_F97!", "<p>_F39!</p>", "<p>_F97!</p>" },
        { "user", user_tag, "<p>_F39!</p>", "<p>" + user_tag + "</p>" },
        { "hierarchy title", "*$%%", "<p>_F39!</p>", "<p>*$%%</p>" },
        { "header picture", "cmp.jpg", "<p>_F39!</p>", "<p>cmp.jpg</p>" },
        { "report table", "_!_", "<p>_F39!</p>", "<p>_!_</p>" },
        { "value then template", "_F0", "<p>_F39!1!</p>", "<p>_F01!</p>" },
        { "template then value", "8!", "<p>_F0_F39!</p>", "<p>_F08!</p>" },
        { "template tags around", "_F01!", "_F01!|_F39!|_F08!", "PUMP-1|_F01!|*****" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ReplacementTag> rules = rules_after_notes(c.notes);
        std::vector<std::string> before;
        EXPECT_EQ(ApplyRules(c.line, rules, &before), c.expected);
        EXPECT_TRUE(before.empty());
        write_template(c.line);
        FillPrintTemplate("tblpnt.htm", "tbltmp.htm", rules);
        EXPECT_EQ(page(), c.expected + "\r\n");
    }
}

// A template, and a value holding its tags many times over, that once made
// a page of 16 MB: a value put in at each place of a tag in the template
// adds itself, as the page shows it, and nothing more, since the tags it
// holds are never filled. Each byte of a value shows as at most six (a
// blank in the hierarchy text as "&nbsp;").
TEST_F(FillTemplate, APageGrowsOnlyByTheValuesWrittenAtTheTemplatesTags)
{
    std::ifstream seed(KELDOR_TEMPLATE_FUZZ_SEEDS "/value-holding-many-tags.htm", std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(seed)), std::istreambuf_iterator<char>());
    const std::size_t nul = input.find('\0');
    ASSERT_NE(nul, std::string::npos) << "the seed is a value, a NUL, then a template";
    const std::string value = input.substr(0, nul);
    write_template(input.substr(nul + 1));

    const auto rules_with = [](const std::string& v) {
        ReplacementTag table { std::string(kReportTableTag), TagKind::Inline, "" };
        table.write_value = [v](PageSink& out, int) { out.write(HtmlTextLines(v)); };
        table.form = ValueForm::Html;
        return std::vector<ReplacementTag> {
            { "_F01!", TagKind::Inline, v },
            { "_F07!", TagKind::Masked, v, true },
            { "_F08!", TagKind::Masked, v, false },
            { "_F39!", TagKind::Inline, v, true, {}, ValueForm::TextLines },
            { "_F44!", TagKind::WholeLine, v },
            { "_F97!", TagKind::HierarchyText, v },
            { std::string(kUserTag), TagKind::Inline, v },
            { std::string(kHierarchyTitleTag), TagKind::Inline, v },
            { std::string(kHeaderPictureTag), TagKind::HeaderPicture, v, true },
            table,
        };
    };
    const std::string template_text = input.substr(nul + 1);
    std::size_t places = 0;
    for (const ReplacementTag& rule : rules_with(""))
        for (std::size_t at = template_text.find(rule.tag); at != std::string::npos;
             at = template_text.find(rule.tag, at + rule.tag.size()))
            ++places;
    ASSERT_GT(places, 5u);

    FillPrintTemplate("tblpnt.htm", "tbltmp.htm", rules_with(""));
    const std::size_t without_values = page().size();
    FillPrintTemplate("tblpnt.htm", "tbltmp.htm", rules_with(value));
    const std::size_t with_values = page().size();
    EXPECT_GT(with_values, without_values + value.size());
    EXPECT_LE(with_values, without_values + places * 6 * value.size());
}

TEST_F(FillTemplate, LinesEndAtCrOrCrLfAndPagesUseCrLf)
{
    write_template("a _F01!\r\nb\rc\nd _F01!");
    FillPrintTemplate("tblpnt.htm", "tbltmp.htm", sample_rules(true));
    EXPECT_EQ(page(), "a PUMP-1\r\nb\r\nc\nd PUMP-1\r\n");
}

TEST_F(FillTemplate, LineFeedOnlyTemplateIsOneLineForWholeLineTag)
{
    write_template("<html>\n<p>_F44!</p>\n</html>\n");
    FillPrintTemplate("tblpnt.htm", "tbltmp.htm", sample_rules(true));
    EXPECT_EQ(page(), "Acme Ltd\r\n");
}

TEST_F(FillTemplate, EmptyTemplateGivesEmptyPage)
{
    write_template("");
    FillPrintTemplate("tblpnt.htm", "tbltmp.htm", sample_rules(true));
    EXPECT_TRUE(fs::exists(root / "pages" / "tbltmp.htm"));
    EXPECT_EQ(page(), "");
}

TEST_F(FillTemplate, MissingTemplateRaisesAndKeepsThePreviousPage)
{
    std::ofstream(root / "pages" / "tbltmp.htm", std::ios::binary) << "old page";
    EXPECT_THROW(FillPrintTemplate("tblpnt.htm", "tbltmp.htm", sample_rules(true)), vb::Error);
    EXPECT_EQ(page(), "old page");
}

// Another copy of the program on the same pages folder, in a process of
// its own, printing the page PAGE from the template TEMPLATE: it stops in
// the middle of writing the page until it is told to finish, or killed.
class PrintInAnotherCopy {
public:
    PrintInAnotherCopy(const std::string& template_name, const std::string& page_name)
    {
        int writing[2];
        int go_on[2];
        if (::pipe(writing) != 0 || ::pipe(go_on) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(writing[0]);
            ::close(go_on[1]);
            ReplacementTag halfway { "_F97!", TagKind::Inline, "" };
            halfway.write_value = [&](PageSink& out, int) {
                out.write(std::string(100000, 'x'));
                const char written = 'w';
                char answer = 0;
                if (::write(writing[1], &written, 1) != 1 || ::read(go_on[0], &answer, 1) != 1)
                    ::_exit(2);
            };
            try {
                FillPrintTemplate(template_name, page_name, { halfway });
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(writing[1]);
        ::close(go_on[0]);
        m_go_on = go_on[1];
        char written = 0;
        m_writing = m_pid > 0 && ::read(writing[0], &written, 1) == 1;
        ::close(writing[0]);
    }
    ~PrintInAnotherCopy() { kill(); }
    PrintInAnotherCopy(const PrintInAnotherCopy&) = delete;
    PrintInAnotherCopy& operator=(const PrintInAnotherCopy&) = delete;

    bool writing() const { return m_writing; }
    // Lets it write the rest of its page; true when it printed it whole.
    bool finish()
    {
        const char go = 'g';
        const bool told = ::write(m_go_on, &go, 1) == 1;
        return told && wait() == 0;
    }
    void kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        wait();
    }

private:
    int wait()
    {
        int status = -1;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        ::close(m_go_on);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t m_pid = -1;
    int m_go_on = -1;
    bool m_writing = false;
};

// The pages whose temporaries lie in FOLDER, one for each.
std::vector<std::string> temporaries_in(const fs::path& folder)
{
    std::vector<std::string> pages;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (const std::size_t mark = name.find(".keldor-"); mark != std::string::npos)
            pages.push_back(name.substr(0, mark));
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

// A print killed while it wrote its page leaves the page's temporary; the
// next print of any page removes it, while the page another copy of the
// program is writing in the same folder at the same time stays and is
// printed whole.
TEST_F(FillTemplate, APrintRemovesWhatKilledPrintsLeftButNotWhatAnotherCopyWrites)
{
    std::ofstream(root / "prog" / "hipnt.htm", std::ios::binary) << "<p>_F97!</p>\r\n";
    write_template("<p>_F97!</p>\r\n");
    PrintInAnotherCopy running("tblpnt.htm", "tbltmp.htm");
    PrintInAnotherCopy killed("hipnt.htm", "hitmp.htm");
    ASSERT_TRUE(running.writing() && killed.writing());
    killed.kill();
    ASSERT_EQ(temporaries_in(root / "pages"), (std::vector<std::string> { "hitmp.htm", "tbltmp.htm" }));

    write_template("_F01!");
    FillPrintTemplate("tblpnt.htm", "tbltmp.htm", sample_rules(true));
    EXPECT_EQ(page(), "PUMP-1\r\n");
    EXPECT_EQ(temporaries_in(root / "pages"), std::vector<std::string> { "tbltmp.htm" })
        << "the killed print's page went; the running one's stays";

    ASSERT_TRUE(running.finish());
    EXPECT_EQ(page(), "<p>" + std::string(100000, 'x') + "</p>\r\n") << "the other copy printed its page whole";
    EXPECT_TRUE(temporaries_in(root / "pages").empty());
}

TEST_F(FillTemplate, CharactersOutsideTheCodePageBecomeReferences)
{
    write_template("_F01!");
    std::vector<ReplacementTag> rules { { "_F01!", TagKind::Inline, "caf\u00e9 \u20ac \u4e2d" } };
    FillPrintTemplate("tblpnt.htm", "tbltmp.htm", rules);
    // é and € have Windows-1252 bytes; the Chinese character has none.
    EXPECT_EQ(page(), "caf\xe9 \x80 &#20013;\r\n");
}

TEST_F(FillTemplate, HierarchyTextPutsAFontLineAheadAndConvertsTheWholeLine)
{
    write_template("<p class=x>*$%% _F97!</p>\r\nend");
    std::vector<ReplacementTag> rules {
        { std::string(kHierarchyTitleTag), TagKind::Inline, "ITEM HIERARCHY" },
        { "_F97!", TagKind::HierarchyText, "A\r\n  B\r\n" },
    };
    FillPrintTemplate("tblpnt.htm", "tbltmp.htm", rules);
    EXPECT_EQ(page(),
        "<FONT FACE=\"Courier New\"><FONT SIZE=\"1\">\r\n"
        "<p&nbsp;class=x>ITEM&nbsp;HIERARCHY&nbsp;A<br>&nbsp;&nbsp;B<br></p>\r\nend\r\n");
}

// The page the rules give in memory, line by line, written as the page
// is: what the page written as it is made must equal byte for byte.
std::string page_in_memory(const fs::path& template_file, const std::vector<ReplacementTag>& rules)
{
    std::string page;
    vb::TextFileReader reader(template_file.string(), vb::LineEnds::Cr);
    for (std::string line; reader.read_line(line);) {
        std::vector<std::string> before;
        const std::string filled = ApplyRules(line, rules, &before);
        before.push_back(filled);
        for (const std::string& out : before)
            page += vb::utf8_to_cp1252(ToPageText(out)) + "\r\n";
    }
    return page;
}

// An outline long enough to go out in several pieces, one of them ending
// between the CR and the LF of a line break and another inside a character.
std::string long_outline()
{
    std::string outline = "ITEM HIERARCHY BY BUILDING\r\n";
    auto fill_to = [&](std::size_t size) {
        for (int i = 0; outline.size() + 60 < size; ++i)
            outline += "      |-- PUMP-" + std::to_string(i) + ": FEED & <SPARE> caf\u00e9 \u4e2d\r\n";
        outline.append(size - outline.size(), 'x');
    };
    fill_to(65535);
    outline += "\r\n";
    fill_to(131070);
    outline += "\u4e2d lone\rCR\r\n[]-- LAST (1)\r\n";
    // A line indented thousands of blanks deep, over the next piece's start.
    fill_to(196000);
    outline += std::string(3000, ' ') + " - DEEP\r\n" + std::string(70, ' ') + "[+] BACK\r\n";
    return outline;
}

// Each line of the page is written as it is made, never whole in memory,
// in the same bytes as the rules give it in memory: the report table with
// text around it, on two lines and twice on one line (its numbering running
// on from line to line), cells holding line breaks, markup, tags and
// characters outside the code page; the hierarchy text in pieces, its
// line's own markup and blanks converted with it.
TEST_F(FillTemplate, ThePageWrittenAsItIsMadeHasTheBytesOfTheRulesInMemory)
{
    forms::ScopedScriptedDriver driver;
    services::reset_state();
    services::state().keys.gPrintRowColor = "#ABCDEF";
    OutputStandIn output;
    output.MFG1.set_cols(3);
    output.MFG1.set_rows(4);
    const char* cells[4][3] = { { "", "Item \u03b1", "Note" }, { "", "PUMP-1", "a\r\nb <i>_F01!</i> & _!_" },
        { "", "PUMP-2", "caf\u00e9 \u4e2d\n" }, { "", "FAN-1", "" } };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            output.MFG1.set_text_matrix(r, c, cells[r][c]);
    const ReportPrintInput report { output.MFG1, "Pumps", output.Label3, output.Picture4 };
    const std::string outline = long_outline();

    struct Case {
        const char* name;
        std::string template_text;
        std::function<std::vector<ReplacementTag>()> streamed;
        std::function<std::vector<ReplacementTag>()> in_memory;
    };
    const auto report_rules = [&] {
        return std::vector<ReplacementTag> { { "_F01!", TagKind::Inline, "PUMP \u03b2" }, ReportTableRule(report) };
    };
    const auto hierarchy_rules = [&](bool streamed) {
        ReplacementTag text { "_F97!", TagKind::HierarchyText, streamed ? "" : outline };
        if (streamed)
            text.write_value = [&](PageSink& out, int) { WriteHtmlText(outline, out); };
        return std::vector<ReplacementTag> { { std::string(kUserTag), TagKind::Inline, "ANN LEE" },
            { std::string(kHierarchyTitleTag), TagKind::Inline, "ITEM HIERARCHY" }, text };
    };
    const Case cases[] = {
        { "report", "<h1>_F01! \xe8</h1>\r\nbefore _!_ after\r\n<p>_!_</p><p>_!_</p>\r\n_!_\r\nend",
            report_rules, report_rules },
        { "hierarchy", "<b>*$%%</b>\r\n<p class=x>*$%% _F97! by ////USER\\\\\\\\ \xe8</p>\r\n_F97!|_F97!\r\nend",
            [&] { return hierarchy_rules(true); }, [&] { return hierarchy_rules(false); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_template(c.template_text);
        FillPrintTemplate("tblpnt.htm", "tbltmp.htm", c.streamed());
        const std::string written = page();
        const std::string expected = page_in_memory(root / "prog" / "tblpnt.htm", c.in_memory());
        EXPECT_GT(expected.size(), 1000u);
        EXPECT_TRUE(written == expected)
            << "the pages part at byte "
            << std::mismatch(written.begin(), written.end(), expected.begin(), expected.end()).first - written.begin();
    }
}

TEST(TagLegend, HoldsTheUserTagAndNinetyEightFieldsWithTheirKinds)
{
    const auto& legend = TagLegend();
    ASSERT_EQ(legend.size(), 99u);
    EXPECT_EQ(legend[0].tag, "////USER\\\\\\\\");
    EXPECT_EQ(legend[0].legend, "User Name");
    EXPECT_EQ(legend[7].tag, "_F07!");
    EXPECT_EQ(legend[7].kind, TagKind::Masked);
    EXPECT_EQ(legend[44].legend, "Your Company Name");
    EXPECT_EQ(legend[44].kind, TagKind::WholeLine);
    EXPECT_EQ(legend[71].legend, "Template Field 1 Name");
    EXPECT_EQ(legend[96].legend, "Template Field 13 Value");
    EXPECT_EQ(legend[98].legend, "Record Count");
}

}
}
