// The image browser over 10,000 items, each with a small JPEG of its own:
// from the window's Activate to the wall shown offscreen with Qt, next to
// the bare work it stands on (the same query through sqlite3 and every file
// decoded by QImageReader at the thumbnail's size), with the peak memory of
// each side.
#include "BenchFixture.h"
#include "qtview/OffscreenApplication.h"

#include "attachments/ConnectAttachments.h"
#include "attachments/ImageBrowser.h"
#include "attachments/frmPicSearch.h"
#include "listing/Filters.h"
#include "platform/dao/Database.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/PathResolver.h"
#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"
#include "schema/DatabaseBuilders.h"
#include "services/Databases.h"
#include "services/SharedState.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kItems = 10000;

// A site whose every item has a 320 x 240 photo of its own.
class BrowserSite {
public:
    BrowserSite()
        : m_folder("keldor-browser-bench")
    {
        services::state().data.gDataPath = m_folder.path();
        schema::BuildEquipmentDatabase(database_file());
        auto db = dao::OpenDatabase(database_file());
        dao::Transaction tx(db);
        for (int i = 0; i < kItems; ++i) {
            char id[16];
            std::snprintf(id, sizeof id, "EQ-%05d", i);
            const std::string photo = m_folder.file(std::string(id) + ".jpg");
            write_photo(photo, i);
            db.Execute("INSERT INTO Equip (e_ID, e_Desc, Image, e_Cat) VALUES (?, ?, ?, 'GENERAL')",
                dao::dbFailOnError, { std::string(id), std::string("PUMP ") + id, photo });
        }
        tx.commit();
        db.Close();
    }

    // The equipment database as a path on disk.
    static std::string database_file() { return vb::resolve_path(services::EquipmentDbPath()); }

private:
    static void write_photo(const std::string& path, int seed)
    {
        QImage photo(320, 240, QImage::Format_RGB32);
        photo.fill(QColor::fromHsv(seed % 360, 160, 200));
        QPainter painter(&photo);
        painter.setBrush(QColor(40, 60, 90));
        painter.drawEllipse(QRect(40 + seed % 200, 60, 80, 80));
        painter.end();
        photo.save(QString::fromStdString(path), "JPEG", 80);
    }

    bench::BenchFolder m_folder;
};

BrowserSite& site()
{
    static BrowserSite s;
    return s;
}

// The main window's four filters on their leading entries: every item.
void select_everything()
{
    auto& f = mainwindow::main_window();
    const std::pair<forms::ComboBox*, const char*> filters[] = { { &f.Combo1, listing::kAllCategories },
        { &f.Combo20, listing::kAllCompanies }, { &f.Combo21, listing::kAllBuildings },
        { &f.Combo22, listing::kAllOperatingStates } };
    for (auto [combo, leading] : filters) {
        combo->clear();
        combo->add_item(leading);
        combo->set_list_index(0, forms::FireEvents::No);
    }
}

double close_seconds = 0; // closing the browser, which drops every thumbnail

double browse(qtview::QtDriver& driver)
{
    const double start = bench::wall_seconds();
    auto& w = forms::instance<attachments::frmPicSearch>();
    w.show(); // Activate builds the wall
    QApplication::processEvents();
    driver.window_of(w)->grab(); // paints the wall as shown
    const double seconds = bench::wall_seconds() - start;
    benchmark::DoNotOptimize(w.Label20.caption());
    const double closing = bench::wall_seconds();
    w.unload();
    close_seconds = std::max(close_seconds, bench::wall_seconds() - closing);
    return seconds;
}

double bare_browse()
{
    const double start = bench::wall_seconds();
    sqlite3* db = nullptr;
    sqlite3_open_v2(BrowserSite::database_file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT e_id, e_desc, Image FROM Equip WHERE trim(Image) <> '' ORDER BY e_ID", -1,
        &statement, nullptr);
    const QSize thumbnail(20, 20); // 300 twips at 15 twips per pixel, the tier of a wall this size
    long decoded = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QImageReader reader(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2))));
        reader.setScaledSize(thumbnail);
        decoded += reader.read().isNull() ? 0 : 1;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    benchmark::DoNotOptimize(decoded);
    return bench::wall_seconds() - start;
}

void BM_ImageBrowserWall(benchmark::State& state)
{
    qtview::offscreen_application();
    site();
    attachments::ConnectAttachments();
    select_everything();
    qtview::QtDriver driver;
    bench::side_by_side_with_peaks(state, [&] { return browse(driver); }, [] { return bare_browse(); });
    state.counters["close_s"] = close_seconds;
    driver.drop_all_windows();
    forms::reset_windows();
}
BENCHMARK(BM_ImageBrowserWall)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}
