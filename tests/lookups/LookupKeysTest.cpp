// The lookup table editor shown by Qt (offscreen) and driven with the keys
// alone, as a keyboard user opens it with F2: the keys move the grid's
// current row and the highlight together, and Enter picks and Delete asks
// about the value the highlight shows.

#include "lookups/ConnectLookups.h"
#include "lookups/LookupRequest.h"
#include "lookups/frmLookup.h"

#include "mainwindow/layout/frmMain.h"
#include "services/SharedState.h"
#include "platform/forms/RowSource.h"
#include "platform/forms/Windows.h"
#include "qtview/ControlView.h"
#include "qtview/Convert.h"
#include "qtview/FormWindow.h"

#include <gtest/gtest.h>

#include "support/WindowPictureTest.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>

namespace lookups {
namespace {

constexpr int kValues = 40; // more than a page

std::string value_at(int row)
{
    return std::string(row < 10 ? "CLASS 0" : "CLASS ") + std::to_string(row);
}

// A category table of kValues values, as its saved query lists them.
struct Categories : forms::RowSource {
    void read(forms::RowSink& sink) override
    {
        sink.take_fields({ "Class" });
        for (int row = 1; row <= kValues; ++row)
            sink.take_row({ vb::Variant(value_at(row)) });
    }
};

// Answers No to the next message box and keeps its text.
void decline_next_box(QString* text)
{
    auto* poll = new QTimer();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        *text = box->text();
        box->reject();
    });
    poll->start();
}

class LookupKeysTest : public keldor::testing::ScaledWindowPictureTest {
protected:
    LookupKeysTest()
    {
        services::state().account.gAccessLevel = "2"; // may delete
        services::state().settings.gSettingsLoaded = true;
        forms::set_row_source_opener([](const forms::RowSourceRequest&) { return std::make_unique<Categories>(); });
        ConnectLookups();
        lookup_request() = {};
    }
    ~LookupKeysTest() override
    {
        forms::set_row_source_opener(nullptr);
        lookup_request() = {};
    }

    // The editor over the category table, shown as the lookup button
    // configures it, with the focus where its opening puts it.
    frmLookup& show_editor()
    {
        mainwindow::main_window(); // the editor borrows its band and logo
        auto& w = forms::instance<frmLookup>();
        w.Data1.set_record_source("qryClass");
        w.Data1.refresh();
        w.MSFlexGrid1.set_col_width(0, 8500);
        w.show();
        window = driver().window_of(w);
        grid = qobject_cast<QTableView*>(window->view_of(w.MSFlexGrid1)->widget());
        keldor::testing::settle();
        return w;
    }

    // A key pressed where Qt has the focus, as a person presses it.
    void press(Qt::Key key)
    {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "no widget has the focus";
        QTest::keyClick(focused, key);
        keldor::testing::settle();
    }

    // The row Qt highlights, and the value it shows there.
    int highlighted_row() const
    {
        const QModelIndexList selected = grid->selectionModel()->selectedIndexes();
        return selected.size() == 1 ? selected.front().row() : -1;
    }
    std::string highlighted_value() const
    {
        return grid->selectionModel()->currentIndex().data().toString().toStdString();
    }
    // The whole height of the highlighted row is in sight (the value column
    // is wider than the grid).
    bool highlight_in_sight() const
    {
        const QRect row = grid->visualRect(grid->selectionModel()->currentIndex());
        return row.top() >= 0 && row.bottom() < grid->viewport()->height();
    }

    qtview::FormWindow* window = nullptr;
    QTableView* grid = nullptr;
};

TEST_P(LookupKeysTest, TheKeysMoveTheCurrentRowAndItsHighlightTogether)
{
    auto& w = show_editor();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_EQ(w.active_control(), &w.MSFlexGrid1);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    // A page is the values the grid shows whole below its heading.
    const int page = w.MSFlexGrid1.rows_per_page();
    EXPECT_EQ(page, grid->viewport()->height() / grid->rowHeight(1)); // the heading stays above the values
    ASSERT_GT(page, 5);

    struct Step {
        Qt::Key key;
        int row; // the current row after the key
    };
    const Step steps[] = {
        { Qt::Key_Down, 2 },
        { Qt::Key_Down, 3 },
        { Qt::Key_Up, 2 },
        { Qt::Key_Up, 1 },
        { Qt::Key_Up, 1 }, // never onto the heading
        { Qt::Key_PageDown, 1 + page },
        { Qt::Key_PageDown, 1 + 2 * page },
        { Qt::Key_End, kValues },
        { Qt::Key_Down, kValues },
        { Qt::Key_PageDown, kValues },
        { Qt::Key_PageUp, kValues - page },
        { Qt::Key_Home, 1 },
        { Qt::Key_PageUp, 1 },
    };
    for (const Step& step : steps) {
        const std::unique_ptr<char[]> key_name(QTest::toString(step.key)); // QTest hands over a new[] copy
        SCOPED_TRACE(key_name.get());
        press(step.key);
        EXPECT_EQ(w.MSFlexGrid1.row(), step.row);
        EXPECT_EQ(highlighted_row(), step.row);
        EXPECT_EQ(highlighted_value(), value_at(step.row));
        EXPECT_TRUE(highlight_in_sight());
    }
}

// At the end of a list longer than the grid, the heading is still drawn
// above the values, in the grid's fixed colours, and the last value under it.
TEST_P(LookupKeysTest, TheHeadingStaysAboveTheValuesAtTheEnd)
{
    auto& w = show_editor();
    ASSERT_EQ(QApplication::focusWidget(), grid);
    press(Qt::Key_End);
    ASSERT_EQ(w.MSFlexGrid1.row(), kValues);
    ASSERT_TRUE(highlight_in_sight());

    const QImage shown = grid->grab().toImage();
    const int frame = grid->frameWidth();
    const QColor heading_back = qtview::to_qcolor(w.MSFlexGrid1.back_color_fixed());
    int heading = 0; // pixels of the heading's background along its top
    for (int x = frame; x < grid->viewport()->geometry().right(); ++x)
        heading += QColor(shown.pixel(x, frame + 1)) == heading_back;
    EXPECT_GT(heading, grid->viewport()->width() * 9 / 10);
    EXPECT_GE(grid->viewport()->y(), frame + qtview::to_px_y(w.MSFlexGrid1.row_height()))
        << "the values start below the heading";
}

TEST_P(LookupKeysTest, EnterPicksTheHighlightedValue)
{
    show_editor();
    ASSERT_EQ(QApplication::focusWidget(), grid);
    press(Qt::Key_End);
    press(Qt::Key_Up);
    const std::string shown = highlighted_value();
    EXPECT_EQ(shown, value_at(kValues - 1));

    press(Qt::Key_Return);
    EXPECT_EQ(lookup_request().gLookupResult, shown);
    EXPECT_FALSE(forms::is_loaded<frmLookup>());
}

TEST_P(LookupKeysTest, DeleteAsksAboutTheHighlightedValue)
{
    auto& w = show_editor();
    ASSERT_EQ(QApplication::focusWidget(), grid);
    ASSERT_TRUE(w.Command13.enabled());
    press(Qt::Key_PageDown);
    press(Qt::Key_Down);
    const std::string shown = highlighted_value();
    EXPECT_EQ(shown, value_at(2 + w.MSFlexGrid1.rows_per_page()));

    QString asked;
    decline_next_box(&asked);
    press(Qt::Key_Delete);
    EXPECT_EQ(asked.toStdString(), "Are you sure you want to delete " + shown + " from the lookup?");
    EXPECT_EQ(highlighted_value(), shown); // No: nothing changed
}

INSTANTIATE_TEST_SUITE_P(Screens, LookupKeysTest, ::testing::Values(15, 12));

}
}
