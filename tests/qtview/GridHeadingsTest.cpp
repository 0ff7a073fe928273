// A grid's fixed row and fixed column, as Qt draws them while a person
// scrolls the cells with the keys, the wheel and the mouse: the headings
// stay in view, and a click on one never makes it the current cell.

#include "QtTestSupport.h"

#include "platform/forms/DataControl.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/RowSource.h"
#include "platform/forms/Windows.h"
#include "qtview/ControlView.h"
#include "qtview/Convert.h"
#include "qtview/FormWindow.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <string>

namespace qtview::test {
namespace {

constexpr int kFields = 36;
constexpr int kRecords = 300;
const QColor kFixedBack(255, 230, 150);

// A report of kFields fields and kRecords records.
struct WideReport : forms::RowSource {
    void read(forms::RowSink& sink) override
    {
        std::vector<std::string> fields;
        for (int f = 0; f < kFields; ++f)
            fields.push_back("FIELD " + std::to_string(f));
        sink.take_fields(fields);
        for (int r = 0; r < kRecords; ++r) {
            std::vector<vb::Variant> record;
            for (int f = 0; f < kFields; ++f)
                record.emplace_back("R" + std::to_string(r) + "F" + std::to_string(f));
            sink.take_row(record);
        }
    }
};

struct frmWide : forms::Form {
    frmWide() : Form({ .name = "frmWide", .width = 9000, .height = 5000 }) { }
    forms::DataControl& datReport = add<forms::DataControl>({ .name = "datReport", .visible = false,
        .record_source = "SELECT * FROM Wide" });
    forms::FlexGrid& grdReport = add<forms::FlexGrid>({ .name = "grdReport", .left = 120, .top = 120,
        .width = 8500, .height = 4200, .data_source = &datReport });
};

class GridHeadingsTest : public QtViewTest {
protected:
    void SetUp() override
    {
        QtViewTest::SetUp();
        forms::set_row_source_opener([](const forms::RowSourceRequest&) { return std::make_unique<WideReport>(); });
        auto& form = forms::instance<frmWide>();
        grid = &form.grdReport;
        grid->set_back_color(forms::kWhite);
        grid->set_back_color_fixed(forms::rgb(kFixedBack.red(), kFixedBack.green(), kFixedBack.blue()));
        form.show();
        form.datReport.refresh();
        for (int col = 1; col <= kFields; ++col)
            grid->set_col_width(col, 2500);
        table = static_cast<QTableView*>(m_driver->window_of(form)->view_of(*grid)->widget());
        settle();
        // A person clicks a cell: the grid has the focus.
        click_at(table->viewport()->mapTo(table, table->visualRect(table->model()->index(1, 1)).center()));
        ASSERT_EQ(QApplication::focusWidget(), table);
    }
    void TearDown() override
    {
        forms::set_row_source_opener({});
        QtViewTest::TearDown();
    }

    // A click where a person clicks, at a point of the grid.
    void click_at(QPoint point)
    {
        QWidget* under = table->childAt(point);
        ASSERT_NE(under, nullptr);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(table, point));
        settle();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(table, key, modifiers);
        settle();
    }
    // Turns the wheel over the cells until the scroll bar is at its end.
    void wheel_to_end(Qt::Orientation orientation)
    {
        QScrollBar* bar = orientation == Qt::Vertical ? table->verticalScrollBar() : table->horizontalScrollBar();
        const QPoint at = table->viewport()->rect().center();
        const QPoint notch = orientation == Qt::Vertical ? QPoint(0, -120) : QPoint(-120, 0);
        for (int turns = 0; turns < 1000 && bar->value() < bar->maximum(); ++turns) {
            QWheelEvent wheel(at, table->viewport()->mapToGlobal(at), {}, notch, Qt::NoButton, {}, Qt::NoScrollPhase,
                false);
            QApplication::sendEvent(table->viewport(), &wheel);
        }
        settle();
        ASSERT_EQ(bar->value(), bar->maximum());
    }

    int row_px() const { return to_px_y(grid->row_height()); }
    int fixed_col_px() const { return to_px_x(grid->col_width(0)); }

    // The share of the pixels on a line of the grid's picture that have the
    // fixed cells' background.
    static double fixed_share(const QImage& image, QPoint from, QPoint to)
    {
        int fixed = 0;
        int all = 0;
        const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
        for (int i = 0; i <= steps; ++i) {
            const QPoint p = from + (to - from) * i / std::max(steps, 1);
            fixed += QColor(image.pixel(p)) == kFixedBack;
            ++all;
        }
        return static_cast<double>(fixed) / all;
    }

    // The heading row runs along the top of the cells and the fixed column
    // down their left, and the heading over `cell` (in sight) has its text.
    void expect_headings_in_view(const char* name, const QModelIndex& cell)
    {
        SCOPED_TRACE(name);
        const QImage shown = table->grab().toImage();
        ASSERT_TRUE(shown.save(output_file(QStringLiteral("grid-headings-%1.png").arg(QLatin1String(name)))));
        const int frame = table->frameWidth();
        const QRect cells = table->viewport()->geometry();
        const int heading_top = frame + 1; // above the heading's text
        EXPECT_GT(fixed_share(shown, QPoint(frame + fixed_col_px(), heading_top),
                      QPoint(cells.right(), heading_top)), 0.95)
            << "the heading row";
        const int fixed_left = frame + fixed_col_px() / 2; // the fixed column holds no text
        EXPECT_GT(fixed_share(shown, QPoint(fixed_left, heading_top), QPoint(fixed_left, cells.bottom())), 0.85)
            << "the fixed column and the corner";

        const QRect in_sight = table->visualRect(cell).translated(cells.topLeft());
        EXPECT_TRUE(cells.contains(in_sight)) << "the cell is in sight";
        int ink = 0; // the heading's text over the cell
        for (int x = in_sight.left(); x <= in_sight.right(); ++x)
            for (int y = frame; y < frame + row_px() - 1; ++y)
                ink += qGray(shown.pixel(x, y)) < 100;
        EXPECT_GT(ink, 10) << "the heading over the cell";
    }
    void expect_headings_in_view(const char* name) { expect_headings_in_view(name, table->currentIndex()); }

    forms::FlexGrid* grid = nullptr;
    QTableView* table = nullptr;
};

TEST_F(GridHeadingsTest, TheHeadingsStayInViewWhenTheKeysScrollToTheLastRowAndColumn)
{
    expect_headings_in_view("at-first");
    press(Qt::Key_PageDown);
    expect_headings_in_view("page-down");
    press(Qt::Key_End);
    EXPECT_EQ(grid->row(), kRecords);
    expect_headings_in_view("last-row");
    press(Qt::Key_Right, {}, kFields);
    EXPECT_EQ(grid->col(), kFields);
    expect_headings_in_view("last-column");
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), 1);
    expect_headings_in_view("ctrl-home");
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->row(), kRecords);
    EXPECT_EQ(grid->col(), kFields);
    expect_headings_in_view("ctrl-end");
}

TEST_F(GridHeadingsTest, TheHeadingsStayInViewWhenTheWheelScrollsToTheEnds)
{
    wheel_to_end(Qt::Vertical);
    wheel_to_end(Qt::Horizontal);
    // The wheel scrolls the view only: the last cell comes into sight.
    expect_headings_in_view("wheel", table->model()->index(kRecords, kFields));
}

// A click on a heading moves the current cell to that column, in its row;
// a click on a row's fixed cell to that row, in its column.
TEST_F(GridHeadingsTest, AClickOnAHeadingMovesTheCurrentCellAlongItOnly)
{
    press(Qt::Key_PageDown, {}, 3);
    const int row = grid->row();
    ASSERT_GT(row, 20);
    const int frame = table->frameWidth();
    const QRect third = table->visualRect(table->model()->index(row, 3)).translated(table->viewport()->pos());
    click_at(QPoint(third.center().x(), frame + row_px() / 2));
    EXPECT_EQ(grid->row(), row);
    EXPECT_EQ(grid->col(), 3);

    const QRect above = table->visualRect(table->model()->index(row - 2, 3)).translated(table->viewport()->pos());
    click_at(QPoint(frame + fixed_col_px() / 2, above.center().y()));
    EXPECT_EQ(grid->row(), row - 2);
    EXPECT_EQ(grid->col(), 3);
    EXPECT_EQ(table->currentIndex(), table->model()->index(row - 2, 3));
}

}
}
