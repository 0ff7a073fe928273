#include "QtTestSupport.h"

#include "platform/forms/Driver.h"
#include "qtview/ControlView.h"
#include "qtview/Convert.h"
#include "qtview/FormWindow.h"
#include "qtview/views/ChartControlView.h"
#include "qtview/views/NodeModel.h"
#include "qtview/views/PageBrowser.h"
#include "qtview/views/TabStopDelegate.h"
#include "qtview/views/TreeControlView.h"
#include "qtview/views/WebBrowserView.h"
#include "support/ChartLabels.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QLineSeries>
#include <QListView>
#include <QTimer>
#include <QPushButton>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>

#include <functional>
#include <string>
#include <vector>

namespace qtview::test {
namespace {

using Log = std::vector<std::string>;

QPoint centre_of_row(QAbstractItemView& view, const QModelIndex& index)
{
    return view.visualRect(index).center();
}

TEST_F(QtViewTest, ListBoxRowsAreTheModelsEntriesAndAClickSelectsThroughTheModel)
{
    auto& form = show_gallery();
    auto* list = static_cast<QListView*>(widget_of(form.lstItems));
    ASSERT_EQ(list->model()->rowCount(), 5);
    EXPECT_EQ(list->currentIndex().row(), 3);
    Log clicks;
    form.lstItems.on_click = [&] { clicks.push_back("Click " + form.lstItems.text()); };

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre_of_row(*list, list->model()->index(1, 0)));
    EXPECT_EQ(form.lstItems.list_index(), 1);
    EXPECT_EQ(list->currentIndex().row(), 1);
    EXPECT_EQ(form.active_control(), &form.lstItems);

    // The arrow keys go through the model, which moves the selection.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 2);
    EXPECT_EQ(clicks, (Log { "Click Boiler 2", "Click Chiller 4" }));

    form.lstItems.remove_item(0);
    form.lstItems.add_item("Air handler", 0);
    form.lstItems.set_list(4, "Valve 12A");
    settle();
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("Air handler"));
    EXPECT_EQ(list->model()->index(4, 0).data().toString(), QStringLiteral("Valve 12A"));
    EXPECT_EQ(list->currentIndex().row(), form.lstItems.list_index());
}

TEST_F(QtViewTest, AListOfAHundredThousandEntriesNeedsNoWidgetPerEntry)
{
    auto& form = show_gallery();
    auto* list = static_cast<QListView*>(widget_of(form.lstItems));
    int widgets_before = static_cast<int>(list->findChildren<QWidget*>().size());
    form.lstItems.clear();
    for (int i = 0; i < 100000; ++i)
        form.lstItems.add_item("Item " + std::to_string(i));
    form.lstItems.set_list_index(99999, forms::FireEvents::No);

    EXPECT_EQ(list->model()->rowCount(), 100000);
    EXPECT_EQ(list->currentIndex().row(), 99999);
    EXPECT_EQ(static_cast<int>(list->findChildren<QWidget*>().size()), widgets_before);
    settle();
    // The selected last entry was scrolled into sight.
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->currentIndex())));
    EXPECT_EQ(list->currentIndex().data().toString(), QStringLiteral("Item 99999"));
}

// Long work that adds entries and refreshes the list, without giving the
// event loop a turn, has them painted at once.
TEST_F(QtViewTest, ARefreshedListPaintsTheEntriesAddedSoFarBeforeTheWorkEnds)
{
    auto& form = show_gallery();
    auto* list = static_cast<QListView*>(widget_of(form.lstItems));
    settle();
    form.lstItems.clear();
    for (int i = 0; i < 300; ++i)
        form.lstItems.add_item("Entry " + std::to_string(i));
    EXPECT_NE(list->model()->rowCount(), 300) << "without a refresh the list waits for the event loop";

    form.lstItems.refresh();

    EXPECT_EQ(list->model()->rowCount(), 300);
    const QRect first = list->visualRect(list->model()->index(0, 0));
    EXPECT_TRUE(first.isValid() && list->viewport()->rect().intersects(first)) << "the first entry is laid out";
    const QImage shown = list->viewport()->grab().toImage();
    ASSERT_TRUE(shown.save(output_file(QStringLiteral("list-refreshed-during-work.png"))));
    int dark = 0; // the entries' text
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            dark += qGray(shown.pixel(x, y)) < 100;
    EXPECT_GT(dark, 50) << "the entries are painted";
}

// A box that follows a change paints before the lists behind it take the
// change in, so that laying out a long list anew never keeps the box from
// showing; the lists have taken it in by the time the box is answered,
// also when it is answered before it painted.
TEST_F(QtViewTest, ABoxPaintsBeforeTheListsBehindItTakeInWhatChangedJustBeforeIt)
{
    auto& form = show_gallery();
    auto* list = static_cast<QListView*>(widget_of(form.lstItems));
    settle();
    const int before = list->model()->rowCount();

    // The box is answered from its own first paint, so the answer never
    // comes before the paint however busy the machine is.
    struct FirstBoxPaint : QObject {
        QAbstractItemModel* model = nullptr;
        int rows_at_paint = -1;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* box = qobject_cast<QMessageBox*>(watched);
            if (event->type() != QEvent::Paint || rows_at_paint >= 0 || !box)
                return false;
            rows_at_paint = model->rowCount();
            QTimer::singleShot(0, box->button(QMessageBox::Ok), &QAbstractButton::click);
            return false;
        }
    } watch;
    watch.model = list->model();
    qApp->installEventFilter(&watch);
    form.lstItems.add_item("Pump 9");
    forms::MsgBox("Equipment ID PUMP 9 does not exist.", forms::vbOKOnly);
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(watch.rows_at_paint, before) << "the box painted first";
    EXPECT_EQ(list->model()->rowCount(), before + 1);

    // Answered at once, before any paint: the list has the change all the same.
    form.lstItems.add_item("Pump 10");
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    forms::MsgBox("Equipment ID PUMP 10 does not exist.", forms::vbOKOnly);
    EXPECT_EQ(list->model()->rowCount(), before + 2);
}

// A list of 1,000 entries in the gallery's list box, which shows a few.
void fill_long_list(forms::ListBox& list)
{
    list.clear();
    for (int i = 0; i < 1000; ++i)
        list.add_item("Item " + std::to_string(i));
}

void turn_wheel_down(QAbstractItemView& view, int notches)
{
    const QPoint at = view.viewport()->rect().center();
    QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), {}, QPoint(0, -QWheelEvent::DefaultDeltasPerStep * notches),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
}

int first_shown_row(QListView& list)
{
    return list.indexAt(QPoint(1, 1)).row();
}

bool row_shown(QListView& list, int row)
{
    return list.viewport()->rect().contains(list.visualRect(list.model()->index(row, 0)));
}

// Scrolled with the wheel, then worked with keys and clicks, a long list
// stays where it is shown, and the entry clicked is the one selected,
// highlighted and handed to Click, however often it is clicked.
TEST_F(QtViewTest, AListLongerThanItsBoxSelectsTheEntryClickedWhereItIsShown)
{
    auto& form = show_gallery();
    auto* list = static_cast<QListView*>(widget_of(form.lstItems));
    fill_long_list(form.lstItems);
    Log clicks;
    form.lstItems.on_click = [&] { clicks.push_back(form.lstItems.text()); };
    settle();
    const int rows = form.lstItems.visible_rows();
    ASSERT_EQ(list->viewport()->height() / list->visualRect(list->model()->index(0, 0)).height(), rows)
        << "the model and the view show as many rows";

    turn_wheel_down(*list, 10);
    const int wheeled = first_shown_row(*list);
    ASSERT_GT(wheeled, 0);
    EXPECT_EQ(form.lstItems.top_index(), wheeled);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre_of_row(*list, list->model()->index(wheeled + 2, 0)));
    EXPECT_EQ(form.lstItems.list_index(), wheeled + 2);
    EXPECT_EQ(first_shown_row(*list), wheeled);

    QTest::keyClick(list, Qt::Key_End);
    EXPECT_TRUE(row_shown(*list, 999));
    const int end_top = first_shown_row(*list);
    EXPECT_EQ(end_top, 1000 - rows);
    const QPoint two_above_last = centre_of_row(*list, list->model()->index(997, 0));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, two_above_last);
        EXPECT_EQ(form.lstItems.list_index(), 997);
        EXPECT_EQ(first_shown_row(*list), end_top) << "the list stays where it is shown";
        EXPECT_EQ(list->currentIndex().row(), 997);
        EXPECT_TRUE(list->selectionModel()->isSelected(list->model()->index(997, 0))) << "the entry is highlighted";
    }
    EXPECT_EQ(clicks.back(), "Item 997");

    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(row_shown(*list, 40));
    const int down_top = first_shown_row(*list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre_of_row(*list, list->model()->index(38, 0)));
    EXPECT_EQ(form.lstItems.list_index(), 38);
    EXPECT_EQ(first_shown_row(*list), down_top);
    EXPECT_EQ(clicks.back(), "Item 38");
}

TEST_F(QtViewTest, PageKeysMoveAListsSelectionAPageAndShowIt)
{
    auto& form = show_gallery();
    auto* list = static_cast<QListView*>(widget_of(form.lstItems));
    fill_long_list(form.lstItems);
    Log clicks;
    form.lstItems.on_click = [&] { clicks.push_back(form.lstItems.text()); };
    settle();
    const int page = form.lstItems.visible_rows() - 1;
    ASSERT_GT(page, 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre_of_row(*list, list->model()->index(2, 0)));

    QTest::keyClick(list, Qt::Key_PageDown);
    QTest::keyClick(list, Qt::Key_PageDown);
    EXPECT_EQ(form.lstItems.list_index(), 2 + 2 * page);
    EXPECT_EQ(list->currentIndex().row(), 2 + 2 * page);
    EXPECT_TRUE(row_shown(*list, 2 + 2 * page));
    QTest::keyClick(list, Qt::Key_PageUp);
    EXPECT_EQ(list->currentIndex().row(), 2 + page);
    EXPECT_TRUE(row_shown(*list, 2 + page));
    EXPECT_EQ(clicks, (Log { "Item 2", "Item " + std::to_string(2 + page), "Item " + std::to_string(2 + 2 * page),
                          "Item " + std::to_string(2 + page) }));
}

TEST_F(QtViewTest, ListsWithCheckBoxesTickAnEntryClickedOnItsBox)
{
    struct frmChecks : forms::Form {
        frmChecks() : Form({ .name = "frmChecks" }) { }
        forms::ListBox& lstFields = add<forms::ListBox>({ .name = "lstFields", .left = 120, .top = 120,
            .width = 2400, .height = 1500, .style = forms::vbListBoxCheckbox, .list = { "Item", "Location", "Cost" } });
    };
    auto& form = forms::instance<frmChecks>();
    int checks = 0;
    form.lstFields.on_item_check = [&] { ++checks; };
    form.show();
    auto* list = static_cast<QListView*>(m_driver->window_of(form)->view_of(form.lstFields)->widget());
    QRect row = list->visualRect(list->model()->index(1, 0));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 6, row.center().y()));
    EXPECT_TRUE(form.lstFields.selected(1));
    EXPECT_EQ(list->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 6, row.center().y()));
    EXPECT_TRUE(form.lstFields.selected(1)); // a click on the text only selects
    EXPECT_EQ(checks, 1);
}

// The leftmost column of a row's image, right of `from`, where ink starts.
int first_ink_column(const QImage& image, const QRect& row, int from)
{
    const QRgb background = image.pixel(row.right() - 2, row.center().y());
    for (int x = from; x < row.right(); ++x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < qGray(background) - 80)
                return x;
    return -1;
}

TEST_F(QtViewTest, TabsInAListEntryLineItsColumnsUpAtTheListsOwnTabStops)
{
    struct frmTabs : forms::Form {
        frmTabs() : Form({ .name = "frmTabs" }) { }
        forms::ListBox& lstFields = add<forms::ListBox>({ .name = "lstFields", .left = 120, .top = 120,
            .width = 6000, .height = 1500, .list = { "a\tWIDE", "abcd\tWIDE", "\tWIDE" } });
    };
    auto& form = forms::instance<frmTabs>();
    form.show();
    auto* list = static_cast<QListView*>(m_driver->window_of(form)->view_of(form.lstFields)->widget());
    settle();
    const QImage image = list->viewport()->grab().toImage();
    const QRect first = list->visualRect(list->model()->index(0, 0));
    const qreal stop = TabStopDelegate::tab_stop_distance(list->font());
    ASSERT_GT(stop, 0);
    const int from = first.left() + static_cast<int>(stop * 0.8); // past the short prefixes
    const int columns[] = {
        first_ink_column(image, first, from),
        first_ink_column(image, list->visualRect(list->model()->index(1, 0)), from),
        first_ink_column(image, list->visualRect(list->model()->index(2, 0)), from),
    };
    ASSERT_GT(columns[0], 0);
    EXPECT_EQ(columns[1], columns[0]);
    EXPECT_EQ(columns[2], columns[0]);
    EXPECT_NEAR(columns[0] - first.left(), stop, stop / 3); // one stop from the text's start
}

// A list box whose design asks for a horizontal scroll bar scrolls as far
// as its widest entry reaches, however that entry came (added in its sorted
// place, written over another) or went, and its rows above the bar are the
// rows the model counts as shown, so the last one selected is in sight.
TEST_F(QtViewTest, AListThatScrollsSidewaysReachesItsWidestEntryWhateverChanged)
{
    struct frmWide : forms::Form {
        frmWide() : Form({ .name = "frmWide" }) { }
        forms::ListBox& lstWide = add<forms::ListBox>({ .name = "lstWide", .left = 120, .top = 120, .width = 2400,
            .height = 1500, .sorted = true, .scroll_bars = 1 });
    };
    auto& form = forms::instance<frmWide>();
    form.show();
    auto* list = static_cast<QListView*>(m_driver->window_of(form)->view_of(form.lstWide)->widget());
    QScrollBar* bar = list->horizontalScrollBar();
    const auto reach = [&] {
        settle();
        return bar->maximum() + list->viewport()->width();
    };
    const auto width_of = [&](const std::string& text) { return list->fontMetrics().horizontalAdvance(qstr(text)); };
    for (int i = 0; i < 30; ++i)
        form.lstWide.add_item("M-" + std::to_string(100 + i));
    settle();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(list->viewport()->height() / list->sizeHintForRow(0), form.lstWide.visible_rows());

    const std::string wide = "A-1 named far longer than the list box is wide, with every word of its reason";
    form.lstWide.add_item(wide); // sorts first
    ASSERT_EQ(form.lstWide.list(0), wide);
    EXPECT_GE(reach(), width_of(wide));
    const int first_reach = reach();

    const std::string wider = wide + ", and more words written over it in its place";
    form.lstWide.set_list(5, wider);
    EXPECT_GE(reach(), width_of(wider));
    EXPECT_GT(reach(), first_reach);
    form.lstWide.remove_item(5);
    EXPECT_GE(reach(), width_of(wide));
    EXPECT_LT(reach(), width_of(wider));

    form.lstWide.set_list_index(form.lstWide.list_count() - 1, forms::FireEvents::Yes);
    settle();
    const QRect last = list->visualRect(list->model()->index(form.lstWide.list_count() - 1, 0));
    EXPECT_LE(last.bottom(), list->viewport()->height()) << "the selected last row lies under the bar";

    form.lstWide.clear();
    form.lstWide.add_item("SHORT");
    settle();
    EXPECT_EQ(bar->maximum(), 0);
}

TEST_F(QtViewTest, ComboChoicesAndDropDownSizesComeFromTheModel)
{
    auto& form = show_gallery();
    auto* combo = static_cast<QComboBox*>(widget_of(form.cboKind));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Pump"));
    int clicks = 0;
    form.cboKind.on_click = [&] { ++clicks; };

    emit combo->activated(2); // the person picks "Valve" from the drop-down
    EXPECT_EQ(form.cboKind.text(), "Valve");
    EXPECT_EQ(clicks, 1);
    form.cboKind.set_text("chiller", forms::FireEvents::No);
    EXPECT_EQ(combo->currentIndex(), 0);

    int row = combo->view()->sizeHintForRow(0);
    form.cboKind.set_drop_down_height_px(row * 12);
    form.cboKind.set_drop_down_width_px(320);
    EXPECT_EQ(combo->maxVisibleItems(), 12);
    EXPECT_EQ(combo->view()->minimumWidth(), 320);
}

// Counts the rows a view measures.
class CountingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable int measured = 0;
};

// Entries of one height are measured once, not one by one: filling a list
// or a combo box with 100,000 entries, giving the filled box a new font, or
// opening its drop-down measures a handful of rows.
TEST_F(QtViewTest, AHundredThousandEntriesAreMeasuredAsOneWhenFilledOrGivenANewFont)
{
    struct frmLong : forms::Form {
        frmLong() : Form({ .name = "frmLong", .width = 6000, .height = 4000 }) { }
        forms::ComboBox& cboParent = add<forms::ComboBox>({ .name = "cboParent", .left = 120, .top = 120,
            .width = 3000, .height = 315, .style = forms::vbComboDropdownList });
        forms::ComboBox& cboFind = add<forms::ComboBox>({ .name = "cboFind", .left = 120, .top = 600,
            .width = 3000, .height = 315 });
        forms::ListBox& lstItems = add<forms::ListBox>({ .name = "lstItems", .left = 120, .top = 1100,
            .width = 3000, .height = 2000 });
    };
    auto& form = forms::instance<frmLong>();
    form.show();
    auto* parent = static_cast<QComboBox*>(m_driver->window_of(form)->view_of(form.cboParent)->widget());
    auto* find = static_cast<QComboBox*>(m_driver->window_of(form)->view_of(form.cboFind)->widget());
    auto* list = static_cast<QListView*>(m_driver->window_of(form)->view_of(form.lstItems)->widget());
    const std::pair<const char*, QAbstractItemView*> views[] = { { "drop-down list", parent->view() },
        { "drop-down combo", find->view() }, { "list box", list } };
    std::vector<CountingDelegate*> counters;
    for (const auto& [name, view] : views)
        view->setItemDelegate(counters.emplace_back(new CountingDelegate(view)));

    for (int i = 0; i < 100000; ++i) {
        const std::string entry = "EQ-" + std::to_string(i * 7919 % 100000) + ": Pump station " + std::to_string(i);
        form.cboParent.add_item(entry);
        form.cboFind.add_item(entry);
        form.lstItems.add_item(entry);
    }
    form.cboParent.set_list_index(5, forms::FireEvents::No);
    form.lstItems.set_list_index(5, forms::FireEvents::No);
    settle();
    for (bool bold : { true, false }) {
        for (forms::Control* control : std::vector<forms::Control*> { &form.cboParent, &form.cboFind, &form.lstItems })
            control->set_font_bold(bold);
        settle();
    }
    for (QComboBox* combo : { parent, find }) { // a person opens each drop-down
        combo->showPopup();
        ASSERT_TRUE(wait_until([&] { return combo->view()->isVisible(); }));
        combo->hidePopup();
        settle();
    }
    for (std::size_t i = 0; i < counters.size(); ++i) {
        SCOPED_TRACE(views[i].first);
        EXPECT_EQ(views[i].second->model()->rowCount(), 100000);
        EXPECT_LT(counters[i]->measured, 1000);
    }
    // What is shown is unchanged: the chosen entry, in the box's font.
    EXPECT_EQ(parent->currentText(), QString::fromStdString(form.cboParent.list(5)));
    EXPECT_EQ(list->currentIndex().row(), 5);
    EXPECT_FALSE(parent->font().bold());
}

// A long list opens at most the rows set for it, not as tall as the screen;
// a locked box does not open.
TEST_F(QtViewTest, DropDownListsOpenTheirRowsOnlyAndNotWhileLocked)
{
    auto& form = show_gallery();
    auto* combo = static_cast<QComboBox*>(widget_of(form.cboKind));
    for (int i = 0; i < 102; ++i)
        form.cboKind.add_item("Entry " + std::to_string(i));
    settle();
    const int row = combo->view()->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    for (const int rows : { 8, 12 }) {
        SCOPED_TRACE(rows);
        if (rows != 8)
            form.cboKind.set_drop_down_height_px(row * rows);
        combo->showPopup();
        ASSERT_TRUE(wait_until([&] { return combo->view()->isVisible(); }));
        EXPECT_LE(combo->view()->height(), row * (rows + 1));
        combo->hidePopup();
        settle();
    }
    form.cboKind.set_locked(true);
    combo->showPopup();
    settle();
    EXPECT_FALSE(combo->view()->isVisible());
}

TEST_F(QtViewTest, TreeNodesClickAndExpandThroughTheModel)
{
    auto& form = show_gallery();
    auto* view = static_cast<TreeControlView*>(window->view_of(form.tvwPlaces));
    QTreeView* tree = view->tree_view();
    Log events;
    form.tvwPlaces.on_node_click = [&](forms::Node& node) { events.push_back("NodeClick " + node.text()); };
    form.tvwPlaces.on_click = [&] { events.push_back("Click"); };
    form.tvwPlaces.on_expand = [&](forms::Node& node) { events.push_back("Expand " + node.text()); };

    QModelIndex depot = view->nodes()->index_of(&form.tvwPlaces.node("S2"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre_of_row(*tree, depot));
    EXPECT_EQ(form.tvwPlaces.selected_item(), &form.tvwPlaces.node("S2"));
    EXPECT_EQ(tree->currentIndex(), depot);

    // A click left of a node's text, on its arrow, expands it: its child's
    // row follows it, indented one step further.
    const QRect plant = view->node_rect(&form.tvwPlaces.node("B1"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(plant.left() - 10, plant.center().y()));
    EXPECT_TRUE(form.tvwPlaces.node("B1").expanded());
    settle();
    QModelIndex pump = view->nodes()->index_of(&form.tvwPlaces.node("R1"));
    ASSERT_TRUE(pump.isValid());
    EXPECT_EQ(pump.row(), view->nodes()->index_of(&form.tvwPlaces.node("B1")).row() + 1);
    EXPECT_GT(view->node_rect(&form.tvwPlaces.node("R1")).left(), plant.left());
    EXPECT_EQ(events, (Log { "NodeClick Depot", "Click", "Expand Plant room" }));

    // Code that collapses and renames keeps the rows and the place in them.
    form.tvwPlaces.node("S1").set_expanded(false);
    form.tvwPlaces.node("S2").set_text("Depot North");
    settle();
    EXPECT_FALSE(view->nodes()->index_of(&form.tvwPlaces.node("B1")).isValid());
    EXPECT_EQ(view->nodes()->rowCount(), 2);
    EXPECT_EQ(view->nodes()->index_of(&form.tvwPlaces.node("S2")).data().toString(), QStringLiteral("Depot North"));
    EXPECT_EQ(tree->currentIndex(), view->nodes()->index_of(&form.tvwPlaces.node("S2")));
}

TEST_F(QtViewTest, ATreeOfAHundredThousandNodesIsOneWalkOfTheModel)
{
    auto& form = show_gallery();
    auto* view = static_cast<TreeControlView*>(window->view_of(form.tvwPlaces));
    form.tvwPlaces.clear();
    for (int group = 0; group < 100; ++group) {
        forms::Node& parent = form.tvwPlaces.add("G" + std::to_string(group), "Group " + std::to_string(group));
        for (int i = 0; i < 999; ++i)
            form.tvwPlaces.add(parent, forms::tvwChild, "", "Item " + std::to_string(i));
    }
    form.tvwPlaces.node("G99").set_expanded(true);
    form.tvwPlaces.set_selected_item(&form.tvwPlaces.node("G99"));
    EXPECT_EQ(form.tvwPlaces.count(), 100000);
    EXPECT_EQ(view->nodes()->rowCount(), 100 + 999);
    QModelIndex last = view->nodes()->index_of(&form.tvwPlaces.node("G99"));
    EXPECT_EQ(last.row(), 99);
    EXPECT_EQ(view->tree_view()->currentIndex(), last);
    EXPECT_EQ(view->nodes()->index(100).data().toString(), QStringLiteral("Item 0"));
    EXPECT_EQ(view->nodes()->depth_of(view->nodes()->index(1098)), 1);
}

// Removals are taken in by dropping the removed nodes' rows from the rows
// there are; whatever else changed in the same burst (a collapse, a node
// added, most of the tree gone), the rows are always the nodes shown, in
// the order shown, and the selection keeps its row.
TEST_F(QtViewTest, RemovedNodesLeaveTheirRowsWhateverElseChangedWithThem)
{
    auto& form = show_gallery();
    auto& tree = form.tvwPlaces;
    auto* view = static_cast<TreeControlView*>(window->view_of(tree));
    const auto rows_are_the_nodes_shown = [&] {
        settle();
        std::vector<const forms::Node*> rows;
        for (int row = 0; row < view->nodes()->rowCount(); ++row)
            rows.push_back(view->nodes()->node_of(view->nodes()->index(row)));
        const std::vector<forms::Node*> shown = tree.visible_nodes();
        EXPECT_EQ(rows, std::vector<const forms::Node*>(shown.begin(), shown.end()));
        EXPECT_EQ(view->tree_view()->currentIndex(), view->nodes()->index_of(tree.selected_item()));
    };
    struct Case {
        const char* change;
        std::function<void()> besides; // in the same burst as the removal
        const char* removed;           // the tag whose nodes go
    };
    const Case cases[] = {
        { "nothing else", [] {}, "T1" },
        { "a collapse", [&] { tree.node("R2").set_expanded(false); }, "T3" },
        { "a node added", [&] { tree.add("R3", forms::tvwChild, "", "Late").set_tag("T1"); }, "T2" },
        { "a text changed", [&] { tree.node("R1").set_text("Renamed root"); }, "T4" },
        { "most of the tree", [] {}, "MOST" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        tree.clear();
        for (int root = 1; root <= 3; ++root) {
            forms::Node& top = tree.add("R" + std::to_string(root), "Root " + std::to_string(root));
            top.set_tag("MOST");
            for (int i = 1; i <= 6; ++i) {
                forms::Node& child = tree.add(top, forms::tvwChild, "", "Item " + std::to_string(i));
                child.set_tag("T" + std::to_string(i % 4 + 1));
                tree.add(child, forms::tvwChild, "", "Below").set_tag("T" + std::to_string((i + 1) % 4 + 1));
                child.set_expanded(i % 2 == 0);
            }
            top.set_expanded(true);
        }
        tree.set_selected_item(&tree.node("R3"));
        rows_are_the_nodes_shown();
        c.besides();
        if (std::string(c.removed) == "MOST")
            tree.remove({ &tree.node("R1"), &tree.node("R2") });
        else
            tree.remove(tree.tagged(c.removed));
        rows_are_the_nodes_shown();
    }
}

// The tree emptied and filled with a chain of nodes ("Link 0", "Link 1",
// ...) each under the one before and expanded; the last link, which it
// answers, has nothing below it.
forms::Node* expanded_chain(forms::TreeView& tree, int depth)
{
    tree.clear();
    forms::Node* link = &tree.add("L0", "Link 0");
    for (int i = 1; i < depth; ++i) {
        link->set_expanded(true);
        link = &tree.add(*link, forms::tvwChild, "L" + std::to_string(i), "Link " + std::to_string(i));
    }
    return link;
}

// A chain of nodes each under the one before, every one expanded, deeper
// than the call stack could follow one level a call: its rows are shown,
// the deepest indented furthest.
TEST_F(QtViewTest, AChainOfAHundredThousandExpandedNodesIsShownWithoutRecursion)
{
    auto& form = show_gallery();
    auto* view = static_cast<TreeControlView*>(window->view_of(form.tvwPlaces));
    form.tvwPlaces.set_visible(false);
    constexpr int kDepth = 100000;
    forms::Node* link = expanded_chain(form.tvwPlaces, kDepth);
    form.tvwPlaces.set_visible(true);
    form.tvwPlaces.set_selected_item(link);
    settle();
    view->tree_view()->grab();
    EXPECT_EQ(view->nodes()->rowCount(), kDepth);
    const QModelIndex deepest = view->nodes()->index_of(link);
    EXPECT_EQ(deepest.row(), kDepth - 1);
    EXPECT_EQ(view->nodes()->depth_of(deepest), kDepth - 1);
    EXPECT_EQ(view->tree_view()->currentIndex(), deepest);
}

// Dark pixels of the tree's viewport inside a rectangle: text drawn there.
int ink_in(QTreeView& tree, const QRect& where)
{
    const QImage picture = tree.viewport()->grab().toImage();
    const QRect inside = where.intersected(tree.viewport()->rect());
    int ink = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ink += qGray(picture.pixel(x, y)) < 128;
    return ink;
}

// A chain 100 levels deep, its last link named longer than the tree is
// wide: the tree scrolls sideways at once, far enough for the whole of the
// deepest row, whose text is drawn whole; the keys bring a row they select
// into sight sideways too, and its neighbours are drawn there.
TEST_F(QtViewTest, RowsDeeperAndLongerThanTheTreeScrollSidewaysAndAreDrawnWhole)
{
    auto& form = show_gallery();
    auto* view = static_cast<TreeControlView*>(window->view_of(form.tvwPlaces));
    QTreeView* tree = view->tree_view();
    QScrollBar* sideways = tree->horizontalScrollBar();
    constexpr int kDepth = 100;
    forms::Node* link = expanded_chain(form.tvwPlaces, kDepth);
    const QString name = QStringLiteral("The deepest link, named longer than the tree is wide");
    link->set_text(str(name));
    form.tvwPlaces.set_selected_item(&form.tvwPlaces.node("L0"));
    settle();
    ASSERT_TRUE(sideways->isVisible());
    const auto content_right = [&](const forms::Node& node) {
        const int text_start = view->node_rect(&node).left() + sideways->value();
        return text_start + tree->fontMetrics().horizontalAdvance(qstr(node.text()));
    };
    EXPECT_GE(sideways->maximum() + tree->viewport()->width(), content_right(*link));

    form.tvwPlaces.set_focus();
    settle();
    QTest::keyClick(tree, Qt::Key_End);
    ASSERT_EQ(form.tvwPlaces.selected_item(), link);
    const QRect shown = tree->viewport()->rect();
    EXPECT_TRUE(view->node_rect(link).intersects(shown));
    const QModelIndex deepest = view->nodes()->index_of(link);
    EXPECT_GE(tree->visualRect(deepest).right(), content_right(*link) - sideways->value()) << "not cut short";
    // The link above, 98 levels in and not selected, is drawn in ink.
    const QRect above = view->node_rect(link->parent()).intersected(shown);
    ASSERT_FALSE(above.isEmpty());
    EXPECT_GT(ink_in(*tree, above), 10);

    // A row clicked is selected where it is shown.
    const int scrolled = sideways->value();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, above.center());
    EXPECT_EQ(form.tvwPlaces.selected_item(), link->parent());
    EXPECT_EQ(sideways->value(), scrolled);

    QTest::keyClick(tree, Qt::Key_Home);
    EXPECT_EQ(sideways->value(), 0);
    EXPECT_TRUE(view->node_rect(&form.tvwPlaces.node("L0")).intersects(shown));
    // A key to a row whose start is left of the view brings the start back,
    // though some of its text was in sight.
    sideways->setValue(view->node_rect(&form.tvwPlaces.node("L1")).left());
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(sideways->value(), 0);
}

// A chain 2,000 levels deep, scrolled sideways to its deepest link: the
// arrow of an ancestor in sight collapses it, the selection moves up to it
// and the rows below it go. The tree then shows that ancestor, drawn in
// sight, and the rows above it beside it, as it was before the collapse.
TEST_F(QtViewTest, CollapsingAnAncestorOfADeepRowScrolledSidewaysShowsTheCollapsedRow)
{
    auto& form = show_gallery();
    auto* view = static_cast<TreeControlView*>(window->view_of(form.tvwPlaces));
    QTreeView* tree = view->tree_view();
    // Tall enough for a dozen rows.
    form.tvwPlaces.set_height(3600);
    constexpr int kDepth = 2000;
    forms::Node* link = expanded_chain(form.tvwPlaces, kDepth);
    form.tvwPlaces.set_selected_item(&form.tvwPlaces.node("L0"));
    settle();
    form.tvwPlaces.set_focus();
    settle();
    QTest::keyClick(tree, Qt::Key_End);
    settle();
    ASSERT_EQ(form.tvwPlaces.selected_item(), link);
    ASSERT_GT(tree->horizontalScrollBar()->value(), 0) << "scrolled sideways to the deepest link";

    struct Case {
        const char* name;
        int levelsUp; // how far above the deepest link the collapsed ancestor stands
    };
    for (const Case& c : { Case { "two levels up", 2 }, Case { "the top row in sight", 0 } }) {
        SCOPED_TRACE(c.name);
        forms::Node* ancestor = link;
        if (c.levelsUp > 0) {
            for (int i = 0; i < c.levelsUp; ++i)
                ancestor = ancestor->parent();
        } else {
            ancestor = view->nodes()->node_of(tree->indexAt(QPoint(1, 1)));
            ASSERT_NE(ancestor, nullptr);
        }
        const QRect arrow = view->node_rect(ancestor);
        ASSERT_TRUE(tree->viewport()->rect().contains(arrow.center())) << "the ancestor is in sight";
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(arrow.left() - 5, arrow.center().y()));
        settle();
        ASSERT_FALSE(ancestor->expanded());
        ASSERT_EQ(form.tvwPlaces.selected_item(), ancestor);
        const QRect shown = view->node_rect(ancestor);
        EXPECT_TRUE(shown.intersects(tree->viewport()->rect())) << "the collapsed row is in sight";
        EXPECT_GT(ink_in(*tree, shown), 10) << "the collapsed row is drawn";
        EXPECT_GT(ink_in(*tree, view->node_rect(ancestor->parent())), 10) << "the row above is drawn";
        // Opened again, as deep as before, for the next case.
        link = ancestor;
        ancestor->set_expanded(true);
        while (link->child())
            link = link->child();
        form.tvwPlaces.set_selected_item(link);
        QTest::keyClick(tree, Qt::Key_End);
        settle();
    }
}

// Through the window system: a page is the rows the tree shows less one,
// End and a typed character select rows out of sight and show them, and
// the keypad's + - * expand and collapse, as the model says.
TEST_F(QtViewTest, TheKeysOfATreeReachTheModelAndTheRowsTheySelectAreShown)
{
    auto& form = show_gallery();
    auto* view = static_cast<TreeControlView*>(window->view_of(form.tvwPlaces));
    QTreeView* tree = view->tree_view();
    form.tvwPlaces.clear();
    for (int i = 0; i < 40; ++i)
        form.tvwPlaces.add("N" + std::to_string(i), "Node " + std::to_string(i));
    forms::Node& group = form.tvwPlaces.node("N5");
    forms::Node& inner = form.tvwPlaces.add(group, forms::tvwChild, "C1", "Child 1");
    form.tvwPlaces.add(inner, forms::tvwChild, "C2", "Child 2");
    Log events;
    form.tvwPlaces.on_node_click = [&](forms::Node& node) { events.push_back("NodeClick " + node.text()); };
    form.tvwPlaces.on_expand = [&](forms::Node& node) { events.push_back("Expand " + node.text()); };
    form.tvwPlaces.on_collapse = [&](forms::Node& node) { events.push_back("Collapse " + node.text()); };
    settle();
    const QModelIndex first = view->nodes()->index(0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre_of_row(*tree, first));
    ASSERT_FALSE(tree->horizontalScrollBar()->isVisible());
    const int rows_shown = tree->viewport()->height() / tree->visualRect(first).height();
    ASSERT_GT(rows_shown, 2);
    EXPECT_EQ(form.tvwPlaces.rows_per_page(), rows_shown);
    const auto shown = [&](const std::string& key) {
        return tree->viewport()->rect().contains(view->node_rect(&form.tvwPlaces.node(key)));
    };

    QTest::keyClick(tree, Qt::Key_PageDown);
    EXPECT_EQ(form.tvwPlaces.selected_item()->key(), "N" + std::to_string(rows_shown - 1));
    QTest::keyClick(tree, Qt::Key_End);
    EXPECT_EQ(form.tvwPlaces.selected_item()->key(), "N39");
    EXPECT_TRUE(shown("N39"));
    QTest::keyClicks(tree, "n");
    EXPECT_EQ(form.tvwPlaces.selected_item()->key(), "N0");
    EXPECT_TRUE(shown("N0"));

    form.tvwPlaces.set_selected_item(&group);
    QTest::keyClick(tree, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(tree, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(tree, Qt::Key_Asterisk, Qt::KeypadModifier);
    settle();
    EXPECT_TRUE(inner.expanded());
    QTest::keyClick(tree, Qt::Key_Right);
    QTest::keyClick(tree, Qt::Key_Right);
    QTest::keyClick(tree, Qt::Key_Right);
    EXPECT_EQ(form.tvwPlaces.selected_item()->key(), "C2");
    EXPECT_TRUE(shown("C2"));
    QTest::keyClick(tree, Qt::Key_Backspace);
    QTest::keyClick(tree, Qt::Key_Left);
    QTest::keyClick(tree, Qt::Key_Left);
    const std::string a_page_down = "NodeClick Node " + std::to_string(rows_shown - 1);
    EXPECT_EQ(events, (Log { "NodeClick Node 0", a_page_down, "NodeClick Node 39", "NodeClick Node 0",
                          "Expand Node 5", "Collapse Node 5", "Expand Node 5", "Expand Child 1", "NodeClick Child 1",
                          "NodeClick Child 2", "NodeClick Child 1", "Collapse Child 1", "NodeClick Node 5" }));
}

// A tree filled out of sight while the window keeps answering (the event
// loop runs between batches) is taken into the view once, when it shows:
// a walk of the whole tree per batch would make a large fill quadratic.
TEST_F(QtViewTest, ATreeFilledOutOfSightIsTakenInOnceWhenShown)
{
    auto& form = show_gallery();
    auto* view = static_cast<TreeControlView*>(window->view_of(form.tvwPlaces));
    int resets = 0;
    QObject::connect(view->nodes(), &QAbstractItemModel::rowsInserted, [&] { ++resets; });
    form.tvwPlaces.set_visible(false);
    form.tvwPlaces.clear();
    for (int group = 0; group < 20; ++group) {
        forms::Node& parent = form.tvwPlaces.add("G" + std::to_string(group), "Group " + std::to_string(group));
        for (int i = 0; i < 50; ++i)
            form.tvwPlaces.add(parent, forms::tvwChild, "", "Item " + std::to_string(i));
        settle();
    }
    EXPECT_EQ(resets, 0);
    form.tvwPlaces.set_visible(true);
    EXPECT_EQ(resets, 1) << "taken in before the view draws";
    settle();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(view->nodes()->rowCount(), 20);
    QModelIndex last = view->nodes()->index_of(&form.tvwPlaces.node("G19"));
    EXPECT_EQ(last.row(), 19);
    EXPECT_EQ(last.data().toString(), QStringLiteral("Group 19"));
    form.tvwPlaces.node("G19").set_expanded(true);
    settle();
    EXPECT_EQ(view->nodes()->index(20 + 49).data().toString(), QStringLiteral("Item 49"));
}

// EnsureVisible opens a node's group and scrolls the tree to it, selected
// or not; asked while the tree is hidden, the tree scrolls when it shows.
TEST_F(QtViewTest, EnsureVisibleScrollsTheNodeIntoSight)
{
    auto& form = show_gallery();
    auto* view = static_cast<TreeControlView*>(window->view_of(form.tvwPlaces));
    QTreeView* tree = view->tree_view();
    form.tvwPlaces.clear();
    for (int group = 0; group < 60; ++group) {
        forms::Node& parent = form.tvwPlaces.add("G" + std::to_string(group), "Group " + std::to_string(group));
        for (int i = 0; i < 20; ++i)
            form.tvwPlaces.add(parent, forms::tvwChild, "G" + std::to_string(group) + "-" + std::to_string(i),
                "Item " + std::to_string(i));
    }
    form.tvwPlaces.set_selected_item(&form.tvwPlaces.node("G0"));
    settle();
    const auto in_sight = [&](const std::string& key) {
        const QModelIndex row = view->nodes()->index_of(&form.tvwPlaces.node(key));
        return row.isValid() && tree->viewport()->rect().contains(tree->visualRect(row));
    };
    ASSERT_TRUE(in_sight("G0"));
    ASSERT_FALSE(in_sight("G50"));

    form.tvwPlaces.node("G50-7").ensure_visible();
    settle();
    EXPECT_TRUE(in_sight("G50-7"));
    EXPECT_EQ(form.tvwPlaces.selected_item(), &form.tvwPlaces.node("G0")) << "the selection stays";

    form.tvwPlaces.set_visible(false);
    form.tvwPlaces.node("G3-19").ensure_visible();
    form.tvwPlaces.set_visible(true);
    settle();
    EXPECT_TRUE(in_sight("G3-19"));
}

TEST_F(QtViewTest, GridCellsComeFromTheModelAndAClickMakesTheCellCurrent)
{
    auto& form = show_gallery();
    auto* table = static_cast<QTableView*>(widget_of(form.grdParts));
    QAbstractItemModel* cells = table->model();
    EXPECT_EQ(cells->index(2, 0).data().toString(), QStringLiteral("Bearing"));
    EXPECT_EQ(cells->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(212, 208, 200)); // fixed row
    // The fixed column is as wide as the model says: the data cells start past it.
    EXPECT_EQ(table->viewport()->x() - table->frameWidth(), 80);
    int clicks = 0;
    form.grdParts.on_click = [&] { ++clicks; };

    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cells->index(3, 2)).center());
    EXPECT_EQ(form.grdParts.row(), 3);
    EXPECT_EQ(form.grdParts.col(), 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(table->currentIndex(), cells->index(3, 2));

    form.grdParts.set_rows(200);
    form.grdParts.set_text_matrix(199, 2, "last");
    form.grdParts.set_cell_back_color(forms::rgb(255, 255, 0)); // the current cell (3, 2)
    settle();
    EXPECT_EQ(cells->rowCount(), 200);
    EXPECT_EQ(cells->index(199, 2).data().toString(), QStringLiteral("last"));
    EXPECT_EQ(cells->index(3, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
}

TEST_F(QtViewTest, AGridBoundToADataControlShowsItsRecordsOnRefresh)
{
    struct Rows : forms::RowSource {
        void read(forms::RowSink& sink) override
        {
            sink.take_fields({ "Item", "Cost" });
            for (int i = 0; i < 20000; ++i)
                sink.take_row({ vb::Variant("Item " + std::to_string(i)), vb::Variant(i * 1.5) });
        }
    };
    forms::set_row_source_opener([](const forms::RowSourceRequest&) { return std::make_unique<Rows>(); });
    struct frmReport : forms::Form {
        frmReport() : Form({ .name = "frmReport", .width = 6000, .height = 4000 }) { }
        forms::DataControl& datReport = add<forms::DataControl>({ .name = "datReport", .visible = false,
            .record_source = "SELECT Item, Cost FROM Items" });
        forms::FlexGrid& grdReport = add<forms::FlexGrid>({ .name = "grdReport", .left = 120, .top = 120,
            .width = 5000, .height = 3000, .data_source = &datReport });
    };
    auto& form = forms::instance<frmReport>();
    form.show();
    auto* table = static_cast<QTableView*>(m_driver->window_of(form)->view_of(form.grdReport)->widget());
    int widgets_before = static_cast<int>(table->findChildren<QWidget*>().size());

    form.datReport.refresh();
    settle();
    QAbstractItemModel* cells = table->model();
    EXPECT_EQ(cells->rowCount(), 20001);
    EXPECT_EQ(cells->index(0, 1).data().toString(), QStringLiteral("Item"));
    EXPECT_EQ(cells->index(20000, 1).data().toString(), QStringLiteral("Item 19999"));
    EXPECT_EQ(static_cast<int>(table->findChildren<QWidget*>().size()), widgets_before);
    forms::set_row_source_opener({});
}

TEST_F(QtViewTest, ChartShowsTheModelsSeriesAndABarClickSelectsItsSeries)
{
    auto& form = show_gallery();
    auto* view = static_cast<ChartControlView*>(window->view_of(form.chtCost));
    QChart* chart = view->chart();
    ASSERT_EQ(chart->series().size(), 1);
    auto* bars = static_cast<QBarSeries*>(chart->series().front());
    ASSERT_EQ(bars->count(), 2);
    EXPECT_EQ(bars->barSets()[1]->label(), QStringLiteral("Service"));
    EXPECT_EQ(bars->barSets()[0]->at(3), 400.0);
    EXPECT_EQ(chart->title(), QStringLiteral("Cost by quarter"));
    EXPECT_TRUE(chart->legend()->isVisible());

    int selected = 0;
    form.chtCost.on_series_selected = [&](int series) { selected = series; };
    emit bars->clicked(2, bars->barSets()[1]);
    EXPECT_EQ(selected, 2);

    form.chtCost.set_chart_type(forms::VtChChartType2dLine);
    form.chtCost.set_data_point_label(1, -1, { .location_type = 1, .font_size = 10, .text_color = forms::rgb(0, 0, 255) });
    settle();
    ASSERT_EQ(chart->series().size(), 2);
    auto* line = static_cast<QLineSeries*>(chart->series().front());
    EXPECT_EQ(line->count(), 4);
    // The first line's values are labelled in the label's own colour; the
    // second line has no labels.
    const QList<keldor::testing::PointLabel> labels = keldor::testing::shown_point_labels(*chart);
    EXPECT_GE(labels.size(), 2);
    for (const keldor::testing::PointLabel& label : labels)
        EXPECT_EQ(label.colour, QColor(0, 0, 255)) << label.text.toStdString();
    ASSERT_TRUE(window->grab().save(output_file(QStringLiteral("gallery-line-chart.png"))));
}

TEST_F(QtViewTest, TheBrowserShowsTheLocalPageWithoutScriptOrRemoteContent)
{
    auto& form = show_gallery();
    PageBrowser* page = static_cast<WebBrowserView*>(window->view_of(form.webSheet))->page();
    QString text = page->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Plant room")));
    EXPECT_FALSE(text.contains(QStringLiteral("scripted")));
    EXPECT_EQ(page->refused(), QStringList { QStringLiteral("http://example.com/remote.png") });

    form.webSheet.navigate("about:blank");
    EXPECT_TRUE(page->toPlainText().isEmpty());
}

TEST_F(QtViewTest, DraggingOneListOntoAnotherDropsOnTheModelsTarget)
{
    struct frmPick : forms::Form {
        frmPick() : Form({ .name = "frmPick", .width = 6000, .height = 3000 }) { }
        forms::ListBox& lstFrom = add<forms::ListBox>({ .name = "lstFrom", .left = 120, .top = 120, .width = 2000,
            .height = 1500, .list = { "Item", "Location" } });
        forms::ListBox& lstTo = add<forms::ListBox>({ .name = "lstTo", .left = 3000, .top = 120, .width = 2000,
            .height = 1500 });
    };
    auto& form = forms::instance<frmPick>();
    form.lstFrom.on_mouse_down = [&](int, int, float, float) { form.lstFrom.drag(); };
    Log drops;
    form.lstTo.on_drag_drop = [&](forms::Control& source, float, float) {
        drops.push_back(source.name() + " " + static_cast<forms::ListBox&>(source).text());
    };
    std::vector<int> states;
    form.lstTo.on_drag_over = [&](forms::Control&, float, float, int state) { states.push_back(state); };
    form.show();
    FormWindow* pick = m_driver->window_of(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pick));
    auto* from = static_cast<QListView*>(pick->view_of(form.lstFrom)->widget());
    auto* to = static_cast<QListView*>(pick->view_of(form.lstTo)->widget());

    QTest::mousePress(from->viewport(), Qt::LeftButton, {}, centre_of_row(*from, from->model()->index(1, 0)));
    QPoint over_target = to->viewport()->mapTo(pick, QPoint(20, 20));
    QTest::mouseMove(pick, over_target);
    QTest::mouseMove(pick, over_target + QPoint(5, 5));
    QTest::mouseRelease(pick, Qt::LeftButton, {}, over_target);
    EXPECT_EQ(states, (std::vector<int> { 0, 2 })); // entering, then moving over
    EXPECT_EQ(drops, (Log { "lstFrom Location" }));
    EXPECT_EQ(form.dragging(), nullptr);
}

}
}
