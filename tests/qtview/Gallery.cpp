/*
 * Draws or writes three small fixture files on first request, then fills the gallery form with the
 * contents its member initialisers leave out. Each path function keeps its result in a local
 * static, so later calls return the same string without writing again. The files share one folder,
 * which lets the page name the photo by a relative path. The form's picture members call
 * photo_path() while they are initialised, so the photo exists before the constructor body loads
 * the page.
 */
#include "Gallery.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace gallery {

namespace {

// One folder per test process, removed when the process ends so that runs
// leave nothing behind in the temporary folder.
QString fixture_folder()
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    static const struct Folder {
        std::filesystem::path path;
        Folder()
            : path(std::filesystem::temp_directory_path() / ("keldor-gallery-" + std::to_string(getpid())))
        {
            // An existing folder is no error here, so one left over under the same process id is
            // reused.
            std::filesystem::create_directories(path);
        }
        ~Folder()
        {
            // The overload with an error code does not throw on a failed removal; an exception
            // leaving this destructor would end the process.
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder;
    return QString::fromStdString(folder.path.string());
}

}

const std::string& photo_path()
{
    static const std::string path = [] {
        QImage photo(48, 36, QImage::Format_RGB32);
        QPainter painter(&photo);
        // A new QImage holds undefined pixels, so the green has to cover the whole photo before
        // anything else is drawn.
        painter.fillRect(photo.rect(), QColor(40, 140, 60));
        // Rows 24 to 35, the lower third, turn blue; the colour tests sample both bands.
        painter.fillRect(QRect(0, 24, 48, 12), QColor(60, 90, 200));
        painter.setBrush(QColor(250, 220, 40));
        painter.drawEllipse(QRect(30, 4, 12, 12));
        painter.end();
        QString file = fixture_folder() + QStringLiteral("/photo.png");
        photo.save(file);
        return file.toStdString();
    }();
    return path;
}

const std::string& icon_path()
{
    static const std::string path = [] {
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        painter.setBrush(QColor(200, 150, 40));
        // The default one-pixel pen widens the outline to columns 1 to 14 and rows 4 to 14, still
        // inside the 16 x 16 icon.
        painter.drawRect(QRect(1, 4, 13, 10));
        painter.end();
        QString file = fixture_folder() + QStringLiteral("/site.png");
        icon.save(file);
        return file.toStdString();
    }();
    return path;
}

const std::string& page_path()
{
    static const std::string path = [] {
        QString file = fixture_folder() + QStringLiteral("/sheet.htm");
        QFile page(file);
        page.open(QIODevice::WriteOnly);
        page.write("<html><head><script>document.write('scripted');</script></head><body>"
                   "<h3>Item sheet</h3><table border=1 cellspacing=0 cellpadding=2>"
                   "<tr><td><b>Item</b></td><td>Pump 7</td></tr>"
                   "<tr><td><b>Location</b></td><td>Plant room</td></tr></table>"
                   "<p><img src=\"photo.png\"> <img src=\"http://example.com/remote.png\"></p>"
                   "</body></html>");
        // The QFile closes as the lambda returns, so the page is flushed before a caller gets its
        // path.
        return file.toStdString();
    }();
    return path;
}

frmGallery::frmGallery()
    : Form({ .name = "frmGallery", .caption = "Forms Gallery", .width = 9600, .height = 7800, .key_preview = true })
{
    imlIcons.add("site", load_picture(icon_path()));
    // The node is used again after four more additions, so the tree has to keep its nodes in place
    // as it grows.
    Node& site = tvwPlaces.add("S1", "Main site", "site");
    Node& plant = tvwPlaces.add(site, tvwChild, "B1", "Plant room", "site");
    tvwPlaces.add(plant, tvwChild, "R1", "Pump 7");
    tvwPlaces.add(site, tvwChild, "B2", "Roof", "site");
    tvwPlaces.add("S2", "Depot", "site");
    site.set_expanded(true);

    const char* cells[4][3] = { { "Part", "Qty", "Cost" }, { "Seal", "2", "14.50" }, { "Bearing", "1", "32.00" },
        { "Impeller", "1", "210.00" } };
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            grdParts.set_text_matrix(row, col, cells[row][col]);
    grdParts.set_col_width(0, 1200);

    chtCost.set_row_count(4);
    chtCost.set_column_count(2);
    const char* quarters[] = { "Q1", "Q2", "Q3", "Q4" };
    for (int row = 1; row <= 4; ++row) {
        // Chart rows and columns count from 1 and the C++ array from 0, hence row - 1.
        chtCost.set_row_label(row, quarters[row - 1]);
        chtCost.set_data(row, 1, 100.0 * row);
        // The second series alternates: rows 1 and 3 give 110, rows 2 and 4 give 80.
        chtCost.set_data(row, 2, 80.0 + 30.0 * (row % 2));
    }
    chtCost.set_column_label(1, "Repairs");
    chtCost.set_column_label(2, "Service");
    chtCost.set_title("Cost by quarter");
    chtCost.set_show_legend(true);

    webSheet.navigate(page_path());
    lstItems.set_list_index(3, FireEvents::No);
    cboKind.set_list_index(1, FireEvents::No);
}

}
