// Renders the lookup table editor with Qt, offscreen, browsing and with its
// add panel open, at 15 and at 12 twips per pixel, and saves the pictures for
// a person to look at.

#include "lookups/ConnectLookups.h"
#include "lookups/frmLookup.h"

#include "mainwindow/layout/frmMain.h"
#include "services/HostLog.h"
#include "services/SharedState.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/forms/RowSource.h"
#include "platform/forms/Windows.h"
#include "qtview/FormWindow.h"

#include <gtest/gtest.h>

#include "support/TemporarySite.h"
#include "support/WindowPictureTest.h"

#include <QTest>

#include <string>

namespace lookups {
namespace {

// A currency table, as its saved query lists it.
struct Currencies : forms::RowSource {
    void read(forms::RowSink& sink) override
    {
        sink.take_fields({ "CurrType" });
        for (const char* currency : { "CAD", "EUR", "GBP", "JPY", "USD" })
            sink.take_row({ vb::Variant(currency) });
    }
};

// In a program folder of its own, with the main window's pictures and the
// editor's.
class LookupScreenshotTest : private test_support::TemporarySite, public keldor::testing::ScaledWindowPictureTest {
protected:
    LookupScreenshotTest()
        : TemporarySite("keldor-lookup-shots")
        , ScaledWindowPictureTest(root().string())
    {
        keldor::testing::copy_pictures({ KELDOR_MAIN_PICTURES, KELDOR_LOOKUP_PICTURES }, root());
        services::state().account.gAccessLevel = "2";
        services::state().settings.gSettingsLoaded = true;
        forms::set_row_source_opener([](const forms::RowSourceRequest&) { return std::make_unique<Currencies>(); });
        ConnectLookups();
    }
    ~LookupScreenshotTest() override { forms::set_row_source_opener(nullptr); }

    QImage shoot(frmLookup& w, const std::string& name) { return grab(w, scaled(name)); }

    // The editor over the currency table, shown.
    frmLookup& show_editor()
    {
        mainwindow::main_window(); // the editor borrows its band and logo
        auto& w = forms::instance<frmLookup>();
        w.Data1.set_record_source("qryCurr");
        w.Data1.refresh();
        w.Label2.set_caption("Enter a new Currency:");
        w.MSFlexGrid1.set_col_width(0, 8500);
        w.show();
        return w;
    }
};

TEST_P(LookupScreenshotTest, BrowsingAndAdding)
{
    auto& w = show_editor();
    ASSERT_NE(driver().window_of(w), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(driver().window_of(w)));
    EXPECT_EQ(w.Label20.caption(), "5");
    if (GetParam() == 12) {
        EXPECT_EQ(w.Picture1.left(), w.width() - w.Picture1.width() - 190);
        EXPECT_EQ(w.Picture1.top(), 360);
    }

    const QImage browsing = shoot(w, "lookup-browsing");
    EXPECT_GT(keldor::testing::distinct_colours(browsing, 3), 20) << "the window looks blank";

    w.Command14.user_click();
    w.type_text("chf");
    const QImage adding = shoot(w, "lookup-adding");
    EXPECT_NE(browsing, adding);
}

// A value that cannot be added (here: there is no database to add it to) is
// reported, and the add panel stays open, whole, over the grid: its
// caption, prompt and buttons show on the screen as a fresh drawing of the
// window shows them, though the grid under it was enabled and repainted.
TEST_P(LookupScreenshotTest, AddPanelStaysWholeAfterAFailedAdd)
{
    auto& w = show_editor();
    qtview::FormWindow* window = driver().window_of(w);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    w.Command14.user_click();
    w.type_text("chf");
    keldor::testing::shown_picture(*window);

    QString reported;
    keldor::testing::accept_next_box(&reported);
    services::install_failure_report_sink(); // the program's: a box and a log line
    w.Command16.user_click();
    vb::set_failure_report_sink(nullptr);
    EXPECT_EQ(reported.toStdString(), "KD102 : Unable to Add Entry");
    ASSERT_TRUE(w.Picture2.visible());
    EXPECT_EQ(w.Text1.text(), "chf");

    const QImage shown = keldor::testing::shown_picture(*window);
    EXPECT_TRUE(shown.save(QString::fromStdString(keldor::testing::picture_file(scaled("lookup-add-failed")))));
    const QImage drawn = window->grab().toImage();
    // Inside the panel's border, which a fresh drawing shades otherwise.
    QWidget* panel = window->view_of(w.Picture2)->widget();
    const QRect inside = panel->contentsRect();
    const QRect area(panel->mapTo(window, inside.topLeft()), inside.size());
    EXPECT_EQ(keldor::testing::differing_pixels(shown, drawn, area), 0) << "the grid is drawn over the add panel";
}

INSTANTIATE_TEST_SUITE_P(Screens, LookupScreenshotTest, ::testing::Values(15, 12));

}
}
