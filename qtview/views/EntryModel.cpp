#include "qtview/views/EntryModel.h"

#include "qtview/Convert.h"

#include <QSize>

#include <algorithm>

namespace qtview {

namespace {

// Beyond so many runs of removed rows, one reset costs the view less than a
// removal for each run.
constexpr std::size_t kMostRemovedRanges = 64;

// How many runs of consecutive rows there are, counted up to `most`.
std::size_t count_ranges(const std::vector<int>& rows, std::size_t most)
{
    std::size_t ranges = 0;
    for (std::size_t i = 0; i < rows.size() && ranges < most; ++i)
        if (i == 0 || rows[i - 1] + 1 != rows[i])
            ++ranges;
    return ranges;
}

// The runs of consecutive rows, as [first, last] pairs, in ascending order.
std::vector<std::pair<int, int>> ranges_of(const std::vector<int>& rows)
{
    std::vector<std::pair<int, int>> ranges;
    for (const int row : rows) {
        if (!ranges.empty() && ranges.back().second + 1 == row)
            ranges.back().second = row;
        else
            ranges.push_back({ row, row });
    }
    return ranges;
}

}

EntryModel::EntryModel(Source source, QObject* parent)
    : QAbstractListModel(parent)
    , m_source(std::move(source))
    , m_reset(*this, [this] { refresh(); })
{
    if (m_source.count() > 0)
        m_reset.mark();
}

void EntryModel::entries_changed()
{
    m_read_again = true;
    m_removals.clear();
    m_reset.mark();
}

void EntryModel::entries_removed(const std::vector<int>& rows)
{
    if (!m_read_again) {
        m_removed_ranges += count_ranges(rows, kMostRemovedRanges + 1);
        if (m_removed_ranges > kMostRemovedRanges) {
            m_read_again = true;
            m_removals.clear();
        } else {
            m_removals.push_back(rows);
        }
    }
    m_reset.mark();
}

void EntryModel::set_aside()
{
    if (m_rows == 0)
        return;
    beginResetModel();
    m_rows = 0;
    endResetModel();
    entries_changed();
}

void EntryModel::refresh()
{
    if (!m_read_again)
        drop_removed_rows();
    // Whatever did not come as removals is read again.
    if (m_read_again || m_rows != m_source.count()) {
        beginResetModel();
        m_rows = m_source.count();
        endResetModel();
    }
    m_read_again = false;
    m_removals.clear();
    m_removed_ranges = 0;
    if (on_refreshed)
        on_refreshed();
}

// Each removal in turn, its runs from the last, so that the rows before a
// run keep their numbers.
void EntryModel::drop_removed_rows()
{
    for (const std::vector<int>& rows : m_removals) {
        const auto ranges = ranges_of(rows);
        for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
            if (range->second >= m_rows) {
                m_read_again = true;
                return;
            }
            beginRemoveRows({}, range->first, range->second);
            m_rows -= range->second - range->first + 1;
            endRemoveRows();
        }
    }
}

void EntryModel::checks_changed()
{
    if (m_reset.stale() || m_rows == 0)
        return; // the coming refresh reads the marks too
    emit dataChanged(index(0), index(m_rows - 1), { Qt::CheckStateRole });
}

QModelIndex EntryModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || row >= m_rows || column != 0 || parent.isValid())
        return {};
    return createIndex(row, column);
}

int EntryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant EntryModel::data(const QModelIndex& index, int role) const
{
    int row = index.row();
    // Between a change and the refresh the model may have fewer entries.
    if (!index.isValid() || row >= m_rows || row >= m_source.count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return qstr(m_source.text(row));
    case Qt::CheckStateRole:
        if (!m_source.checked)
            return {};
        return m_source.checked(row) ? Qt::Checked : Qt::Unchecked;
    case Qt::SizeHintRole:
        if (m_row_height > 0)
            return QSize(std::max(1, m_row_width), m_row_height);
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags EntryModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_source.checked)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

}
