#pragma once

#include "qtview/views/DeferredReset.h"

#include <QAbstractListModel>

#include <functional>
#include <string>
#include <vector>

namespace qtview {

// The entries of a list box or combo box, read from the model when shown:
// no copy of the texts is kept, so a list of 100,000 entries costs the view
// only the rows on screen. A new model holds no rows until its first
// refresh, so a view made over a filled list takes its font and style
// before it lays the rows out.
class EntryModel : public QAbstractListModel {
public:
    struct Source {
        std::function<int()> count;
        std::function<std::string(int)> text;
        std::function<bool(int)> checked; // set for lists with check boxes
    };

    EntryModel(Source source, QObject* parent);

    // The entries changed; the rows are read again before they are next needed.
    void entries_changed();
    // Rows went (given as they stood before, ascending) and nothing else
    // changed: the view drops just those rows when it takes the change in,
    // so that an item let go of in a list of 200,000 entries costs the view
    // a row, not the whole list laid out anew. Many rows at once are read
    // again as one change.
    void entries_removed(const std::vector<int>& rows);
    // The check marks changed (the rows stay).
    void checks_changed();
    // Brings the rows up to date now.
    void flush() { m_reset.flush(); }
    // Shows no rows until the next refresh: a view restyled meanwhile (a
    // new font) lays its rows out once, when they come back, instead of
    // once for the change and again for the layout the change schedules.
    void set_aside();
    // Told after the rows were read again.
    std::function<void()> on_refreshed;
    void set_row_height(int pixels) { m_row_height = pixels; }
    // Rows as wide as this, so that the view scrolls sideways that far; 0
    // leaves a row as wide as the view.
    void set_row_width(int pixels) { m_row_width = pixels; }

    // Without the base class's checks through rowCount and columnCount: a
    // list view asks for every row's index each time it lays its rows out.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void refresh();
    void drop_removed_rows();

    Source m_source;
    DeferredReset m_reset;
    int m_rows = 0;
    int m_row_height = 0;
    int m_row_width = 0;
    // The removals since the rows were last taken, each as the rows it took
    // from the list as it stood then; only while nothing else changed.
    std::vector<std::vector<int>> m_removals;
    std::size_t m_removed_ranges = 0;
    bool m_read_again = true;
};

}
