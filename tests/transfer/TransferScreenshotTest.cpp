// Renders the export and import windows with Qt, offscreen, at 15 and 12
// twips per pixel, with the program's pictures in the program folder, and
// saves the pictures for a person to look at: every button shows a caption
// or a picture, and the title in the header ends inside the window.

#include <gtest/gtest.h>

#include "support/ReadableText.h"
#include "support/WindowPictureTest.h"

#include <initializer_list>
#include <string>

#include <QListView>
#include <QScrollBar>

#include "mainwindow/layout/frmMain.h"
#include "platform/forms/PictureBox.h"
#include "qtview/ControlView.h"
#include "qtview/FormWindow.h"
#include "transfer/ConnectTransfer.h"
#include "transfer/frmExport.h"
#include "transfer/frmImport.h"

namespace transfer {

namespace {

class TransferScreenshotTest : public keldor::testing::ScaledProgramPictureTest {
protected:
    TransferScreenshotTest()
        : ScaledProgramPictureTest(KELDOR_PROGRAM_PICTURES)
    {
        ConnectTransfer();
        auto& categories = mainwindow::main_window().Combo1;
        for (const char* entry : { " ALL CATEGORIES", "GENERAL", "PUMPS" })
            categories.add_item(entry);
    }

    // The logo the administration window copies in as it opens either window.
    static void hand_over_logo(forms::PictureBox& logo)
    {
        logo.set_picture(mainwindow::main_window().Picture1.picture());
    }

    // Expects the header's logo and title to show, the title ending inside
    // the window.
    static void expect_header(const forms::Form& form, const forms::PictureBox& logo, const forms::PictureBox& title)
    {
        EXPECT_FALSE(logo.picture().empty()) << form.name() << " shows no logo";
        ASSERT_FALSE(title.picture().empty()) << form.name() << " shows no title";
        EXPECT_GT(title.left(), logo.left() + logo.width()) << form.name() << ": the title overlaps the logo";
        EXPECT_LE(title.left() + title.width(), form.scale_width()) << form.name() << ": the title runs off the window";
    }

    // Expects each of the window's panels to keep as wide a margin on the
    // right as on the left (a pixel of rounding aside).
    void expect_right_margins(const forms::Form& form, std::initializer_list<const forms::Control*> panels)
    {
        qtview::FormWindow* window = driver().window_of(form);
        ASSERT_NE(window, nullptr);
        const int client = window->client_area()->width();
        for (const forms::Control* panel : panels) {
            const QRect drawn = window->view_of(*panel)->widget()->geometry();
            EXPECT_GE(client - (drawn.x() + drawn.width()), drawn.x() - 1)
                << form.name() << "." << panel->name() << " ends at " << drawn.x() + drawn.width()
                << " in a client area " << client << " px wide";
        }
    }
};

TEST_P(TransferScreenshotTest, ExportAndImportWindows)
{
    auto& exporter = forms::instance<frmExport>();
    hand_over_logo(exporter.Picture3);
    exporter.Text1.set_text("/home/pat/exports/pumps.txt", forms::FireEvents::Yes);
    EXPECT_GT(show_and_save(exporter, scaled("export-window")), 10) << "the window looks blank";
    keldor::testing::expect_buttons_show_caption_or_picture(driver(), exporter);
    expect_header(exporter, exporter.Picture3, exporter.Picture1);
    expect_right_margins(exporter, { &exporter.Frame1, &exporter.Frame2, &exporter.Frame3 });
    exporter.Combo1.set_text("PUMPS", forms::FireEvents::Yes);
    exporter.Combo2.set_text("Mivo export file", forms::FireEvents::Yes);
    EXPECT_GT(show_and_save(exporter, scaled("export-window-chosen")), 10);
    exporter.hide();

    // The import window as a run leaves it.
    auto& importer = forms::instance<frmImport>();
    hand_over_logo(importer.Picture3);
    importer.Combo1.add_item("Mivo export file");
    importer.Combo1.set_list_index(0, forms::FireEvents::No);
    importer.Text1.set_text("/home/pat/exports/pumps.txt", forms::FireEvents::Yes);
    for (const char* entry : { "SUCCESS : Equipment Added (#P-100 : CIRCULATION PUMP, CHILLED WATER)",
             "Equipment ID #P-101 cannot be imported because equipment ID already exists!",
             "Line 3 cannot be imported because it holds 45 field separators instead of 44.",
             "SUCCESS : Equipment Added (#P-102 : CONDENSATE PUMP)" })
        importer.List1.add_item(entry);
    importer.lblCount.set_caption("Lines read: 4");
    EXPECT_GT(show_and_save(importer, scaled("import-window")), 10);
    keldor::testing::expect_buttons_show_caption_or_picture(driver(), importer);
    expect_right_margins(importer, { &importer.Frame1, &importer.Frame2, &importer.List1 });
    expect_header(importer, importer.Picture3, importer.Picture1);
    // The longest count a run shows, once a large file is read.
    importer.lblCount.set_caption("Lines read: 200000 - refreshing the item listing...");
    EXPECT_GT(show_and_save(importer, scaled("import-window-listing")), 10);
    EXPECT_TRUE(keldor::testing::shows_whole(driver(), importer.lblCount));

    // A refusal far wider than the list is read whole by scrolling sideways:
    // the bar reaches the end of its text, and the rows above the bar are
    // the ones the list counts as shown.
    const std::string refusal = "Line 5 cannot be imported because its PURCHASE DATE \"2026-12-17T10:30\" holds a "
                                "time of day; a date is imported without one, as the program stores dates "
                                "(12/31/2026).";
    importer.List1.add_item(refusal);
    importer.lblCount.set_caption("Lines read: 5");
    EXPECT_GT(show_and_save(importer, scaled("import-window-refusal")), 10);
    auto* list = qobject_cast<QListView*>(driver().window_of(importer)->view_of(importer.List1)->widget());
    ASSERT_NE(list, nullptr);
    QScrollBar* bar = list->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const int text = list->fontMetrics().horizontalAdvance(QString::fromStdString(refusal));
    EXPECT_GE(bar->maximum() + list->viewport()->width(), text)
        << "the bar scrolls " << bar->maximum() << " px over a viewport " << list->viewport()->width()
        << " px wide; the text is " << text << " px";
    EXPECT_EQ(list->viewport()->height() / list->sizeHintForRow(0), importer.List1.visible_rows());
    bar->setValue(bar->maximum());
    EXPECT_GT(save(importer, scaled("import-window-refusal-end")), 10);
    // Where the text ends, it is drawn: the last pixels of the row hold ink.
    const QRect row = list->visualRect(list->model()->index(importer.List1.list_count() - 1, 0));
    const QImage drawn = list->viewport()->grab().toImage();
    bool ink = false;
    for (int x = row.right() - 40; x <= row.right() && x < drawn.width(); ++x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            ink = ink || qGray(drawn.pixel(x, y)) < 128;
    EXPECT_TRUE(ink) << "the end of the refusal is not drawn";
}

INSTANTIATE_TEST_SUITE_P(TwipsPerPixel, TransferScreenshotTest, ::testing::Values(15, 12));

}

}
