// The image browser over 10,000 items, each with a small JPEG of its own:
// from the window's Activate to the wall shown offscreen with Qt, next to
// the bare work it stands on (the same query through sqlite3 and every file
// decoded by QImageReader at the thumbnail's size), with the peak memory of
// each side and the memory the wall keeps once it is closed.
//
// Then a wall of 450 camera photographs of 1500 x 1500 pixels, as JPEG of a
// few MB each and as 16-bit PNG of 13 MB each: the time until its first row
// is on screen, the time until every thumbnail of the wall is drawn, and the
// peak memory of the showing.
#include "BenchFixture.h"
#include "ClosedWindows.h"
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
#include "qtview/ControlView.h"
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
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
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

    void use() const { services::state().data.gDataPath = m_folder.path(); }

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
double thread_seconds = 0; // the windows' thread's own work in every showing
double bare_thread_seconds = 0;

double browse(qtview::QtDriver& driver)
{
    const double start = bench::wall_seconds();
    const double thread_start = bench::thread_seconds();
    auto& w = forms::instance<attachments::frmPicSearch>();
    w.show(); // Activate builds the wall
    QApplication::processEvents();
    driver.window_of(w)->grab(); // paints the wall as shown
    const double seconds = bench::wall_seconds() - start;
    thread_seconds += bench::thread_seconds() - thread_start;
    benchmark::DoNotOptimize(w.Label20.caption());
    const double closing = bench::wall_seconds();
    w.unload();
    close_seconds = std::max(close_seconds, bench::wall_seconds() - closing);
    return seconds;
}

double bare_browse()
{
    const double start = bench::wall_seconds();
    const double thread_start = bench::thread_seconds();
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
    bare_thread_seconds += bench::thread_seconds() - thread_start;
    return bench::wall_seconds() - start;
}

void BM_ImageBrowserWall(benchmark::State& state)
{
    qtview::offscreen_application();
    site().use();
    attachments::ConnectAttachments();
    select_everything();
    qtview::QtDriver driver;
    const long before = bench::rss_kib();
    bench::side_by_side_with_peaks(state, [&] { return browse(driver); }, [] { return bare_browse(); });
    state.counters["close_s"] = close_seconds;
    // On a busy machine the wall clock counts the waits for a processor too.
    state.counters["ours_thread_s"] = thread_seconds / static_cast<double>(state.iterations());
    state.counters["bare_thread_s"] = bare_thread_seconds / static_cast<double>(state.iterations());
    state.counters["before_MiB"] = static_cast<double>(before) / 1024;
    state.counters["kept_MiB"] = static_cast<double>(bench::kib_kept_after_close(before)) / 1024;
    driver.drop_all_windows();
    forms::reset_windows();
}
BENCHMARK(BM_ImageBrowserWall)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

constexpr int kPhotographs = 450;
constexpr int kPhotoSide = 1500;
// Distinct pictures; the other files are links to them. Decoding costs the
// same whatever the pixels are, and the folder stays small on disk.
constexpr int kDistinctPhotos = 8;
constexpr int kThumbnailsPerRow = 14; // 201 to 500 images

enum class PhotoKind { Jpeg, Png16 };

// A photograph's look: a smooth gradient under sensor noise, which is what
// makes a camera's JPEG a few MB at high quality; a 16-bit picture keeps
// the noise in all 16 bits of each channel, as a scan or a raw export does.
QImage camera_photo(int seed, QImage::Format format)
{
    QImage photo(kPhotoSide, kPhotoSide, format);
    std::uint32_t noise = 2463534242u + static_cast<std::uint32_t>(seed);
    const auto next = [&noise] {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return noise;
    };
    for (int y = 0; y < kPhotoSide; ++y)
        for (int x = 0; x < kPhotoSide; ++x) {
            const auto channel = [&](int base) {
                const int grain = static_cast<int>(next() % 40000) - 20000;
                return static_cast<quint16>(std::clamp(base * 257 + grain, 0, 65535));
            };
            const int r = channel(x * 255 / kPhotoSide);
            const int g = channel(y * 255 / kPhotoSide);
            const int b = channel((x + y + seed * 97) % 256);
            photo.setPixelColor(x, y, QColor::fromRgba64(r, g, b));
        }
    return photo;
}

// 450 items, each with a photograph of its own name.
class PhotographSite {
public:
    explicit PhotographSite(PhotoKind kind)
        : m_folder("keldor-photo-bench")
    {
        use();
        schema::BuildEquipmentDatabase(BrowserSite::database_file());
        std::vector<std::string> originals;
        for (int i = 0; i < kDistinctPhotos; ++i) {
            const std::string path = m_folder.file("original-" + std::to_string(i) + extension(kind));
            if (kind == PhotoKind::Jpeg)
                camera_photo(i, QImage::Format_RGB32).save(QString::fromStdString(path), "JPEG", 95);
            else
                camera_photo(i, QImage::Format_RGBX64).save(QString::fromStdString(path), "PNG");
            originals.push_back(path);
        }
        m_file_bytes = static_cast<double>(std::filesystem::file_size(originals[0]));
        auto db = dao::OpenDatabase(BrowserSite::database_file());
        dao::Transaction tx(db);
        for (int i = 0; i < kPhotographs; ++i) {
            char id[16];
            std::snprintf(id, sizeof id, "PH-%05d", i);
            const std::string photo = m_folder.file(std::string(id) + extension(kind));
            std::filesystem::create_hard_link(originals[static_cast<std::size_t>(i % kDistinctPhotos)], photo);
            db.Execute("INSERT INTO Equip (e_ID, e_Desc, Image, e_Cat) VALUES (?, ?, ?, 'GENERAL')",
                dao::dbFailOnError, { std::string(id), std::string("CAMERA ") + id, photo });
        }
        tx.commit();
        db.Close();
    }

    void use() const { services::state().data.gDataPath = m_folder.path(); }
    double file_megabytes() const { return m_file_bytes / (1024 * 1024); }

private:
    static std::string extension(PhotoKind kind) { return kind == PhotoKind::Jpeg ? ".jpg" : ".png"; }

    bench::BenchFolder m_folder;
    double m_file_bytes = 0;
};

struct PhotoWallTimes {
    double first_row_s = 0;
    double whole_s = 0;
};

// From the window's Activate: until the window, grabbed as it stands, shows
// the first row of thumbnails, and until the whole wall (every thumbnail,
// also those below the viewport) is drawn.
PhotoWallTimes browse_photographs(qtview::QtDriver& driver)
{
    auto& w = forms::instance<attachments::frmPicSearch>();
    PhotoWallTimes times { -1, -1 };
    double start = 0;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (times.first_row_s >= 0 || !forms::is_loaded<attachments::frmPicSearch>())
            return;
        if (!w.picHolder.visible() || w.Image1.count() <= kThumbnailsPerRow)
            return;
        driver.window_of(w)->grab();
        times.first_row_s = bench::wall_seconds() - start;
        watcher.stop(); // a timer that keeps firing would keep the wait for pictures from sleeping
    });
    watcher.start();
    start = bench::wall_seconds();
    w.show(); // Activate builds the wall
    while (times.first_row_s < 0)
        QApplication::processEvents();
    driver.window_of(w)->view_of(w.picHolder)->widget()->grab();
    times.whole_s = bench::wall_seconds() - start;
    watcher.stop();
    benchmark::DoNotOptimize(w.Label20.caption());
    w.unload();
    return times;
}

void BM_PhotographWall(benchmark::State& state, PhotoKind kind)
{
    qtview::offscreen_application();
    static std::map<PhotoKind, std::unique_ptr<PhotographSite>> sites;
    auto& site = sites[kind];
    if (!site)
        site = std::make_unique<PhotographSite>(kind);
    site->use();
    attachments::ConnectAttachments();
    select_everything();
    qtview::QtDriver driver;
    double first_row = 0;
    double whole = 0;
    long peak = 0;
    const long before = bench::rss_kib();
    for (auto _ : state) {
        bench::reset_peak();
        const PhotoWallTimes times = browse_photographs(driver);
        peak = std::max(peak, bench::peak_kib_since_reset());
        first_row += times.first_row_s;
        whole += times.whole_s;
        state.SetIterationTime(times.whole_s);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_row_s"] = first_row / n;
    state.counters["whole_s"] = whole / n;
    state.counters["before_MiB"] = static_cast<double>(before) / 1024;
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    state.counters["kept_MiB"] = static_cast<double>(bench::kib_kept_after_close(before)) / 1024;
    state.counters["file_MiB"] = site->file_megabytes();
    driver.drop_all_windows();
    forms::reset_windows();
}
BENCHMARK_CAPTURE(BM_PhotographWall, jpeg, PhotoKind::Jpeg)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PhotographWall, png16, PhotoKind::Png16)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}
