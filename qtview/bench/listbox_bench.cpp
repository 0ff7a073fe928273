// Filling a list box with 100,000 entries and showing it, next to filling a
// plain QListView over a QStringListModel with the same strings.
#include "platform/forms/Controls.h"
#include "qtview/ControlView.h"
#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QStringListModel>

#include <string>
#include <vector>

namespace {

constexpr int kEntries = 100000;

const std::vector<std::string>& entries()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> result;
        result.reserve(kEntries);
        for (int i = 0; i < kEntries; ++i)
            result.push_back("Item " + std::to_string(i) + " - Plant room " + std::to_string(i % 97));
        return result;
    }();
    return texts;
}

class frmList : public forms::Form {
public:
    frmList() : Form({ .name = "frmList", .width = 6000, .height = 6000 }) { }
    forms::ListBox& lstItems = add<forms::ListBox>({ .name = "lstItems", .left = 120, .top = 120, .width = 5000,
        .height = 5000 });
};

// Runs the queue, then paints the list at once, so that what is timed
// includes the rows appearing.
void show_now(QListView& view)
{
    QApplication::processEvents();
    view.viewport()->repaint();
}

void BM_ListBoxFillAndShow(benchmark::State& state)
{
    qtview::QtDriver driver;
    auto& form = forms::instance<frmList>();
    form.show();
    auto* view = static_cast<QListView*>(driver.window_of(form)->view_of(form.lstItems)->widget());
    for (auto _ : state) {
        state.PauseTiming();
        form.lstItems.clear();
        show_now(*view);
        state.ResumeTiming();
        for (const std::string& text : entries())
            form.lstItems.add_item(text);
        show_now(*view);
    }
    if (view->model()->rowCount() != kEntries)
        state.SkipWithError("the list does not show every entry");
    driver.drop_all_windows();
    forms::reset_windows();
}

void plain_list(benchmark::State& state, bool uniform_rows)
{
    QListView view;
    QStringListModel model;
    view.setUniformItemSizes(uniform_rows);
    view.setModel(&model);
    view.resize(333, 333);
    view.show();
    for (auto _ : state) {
        state.PauseTiming();
        model.setStringList({});
        show_now(view);
        state.ResumeTiming();
        QStringList texts;
        texts.reserve(kEntries);
        for (const std::string& text : entries())
            texts.append(QString::fromStdString(text));
        model.setStringList(texts);
        show_now(view);
    }
}

// One entry let go of in a shown list of 20,000 or 200,000 entries (an item
// another copy deleted, which every window holding it drops): from the
// removal until the list is drawn again.
void BM_ListBoxLetGoOfOneEntryAndShow(benchmark::State& state)
{
    qtview::QtDriver driver;
    auto& form = forms::instance<frmList>();
    form.show();
    auto* view = static_cast<QListView*>(driver.window_of(form)->view_of(form.lstItems)->widget());
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        form.lstItems.add_item("Item " + std::to_string(i) + " - Plant room " + std::to_string(i % 97));
    form.lstItems.set_list_index(count / 2, forms::FireEvents::No);
    show_now(*view);
    for (auto _ : state) {
        form.lstItems.remove_item(count / 3);
        show_now(*view);
    }
    if (view->model()->rowCount() != form.lstItems.list_count())
        state.SkipWithError("the list does not show every entry");
    driver.drop_all_windows();
    forms::reset_windows();
}

// The same view settings as the list box: rows of one height.
void BM_PlainQListViewFillAndShow(benchmark::State& state) { plain_list(state, true); }
// Qt's defaults, which measure every row.
void BM_PlainQListViewDefaultsFillAndShow(benchmark::State& state) { plain_list(state, false); }

BENCHMARK(BM_ListBoxFillAndShow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListBoxLetGoOfOneEntryAndShow)->Arg(20000)->Arg(200000)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQListViewFillAndShow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQListViewDefaultsFillAndShow)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    entries();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
