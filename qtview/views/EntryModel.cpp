#include "qtview/views/EntryModel.h"

#include "qtview/Convert.h"

#include <QSize>

namespace qtview {

EntryModel::EntryModel(Source source, QObject* parent)
    : QAbstractListModel(parent)
    , m_source(std::move(source))
    , m_reset(*this, [this] { refresh(); })
{
    if (m_source.count() > 0)
        m_reset.mark();
}

void EntryModel::set_aside()
{
    if (m_rows == 0)
        return;
    beginResetModel();
    m_rows = 0;
    endResetModel();
    m_reset.mark();
}

void EntryModel::refresh()
{
    beginResetModel();
    m_rows = m_source.count();
    endResetModel();
    if (on_refreshed)
        on_refreshed();
}

void EntryModel::checks_changed()
{
    if (m_reset.stale() || m_rows == 0)
        return; // the coming refresh reads the marks too
    emit dataChanged(index(0), index(m_rows - 1), { Qt::CheckStateRole });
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
            return QSize(1, m_row_height);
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
