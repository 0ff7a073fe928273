#include "qtview/views/ComboBoxView.h"

#include "platform/forms/ComboBox.h"
#include "qtview/Convert.h"
#include "qtview/ModelCall.h"
#include "qtview/views/ComboBoxStyle.h"
#include "qtview/views/EntryModel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>

#include <algorithm>
#include <functional>

namespace qtview {

// Tells when its list drops down (the model's DropDown event); a locked box
// does not drop down.
class ComboWidget : public QComboBox {
public:
    explicit ComboWidget(QWidget* parent)
        : QComboBox(parent)
    {
        auto* style = new ComboBoxStyle;
        style->setParent(this);
        setStyle(style);
        setMaxVisibleItems(forms::ComboBox::kDropDownRows);
        // Every entry is one line of text in the box's font, so the list
        // measures one entry, not each of many thousands.
        if (auto* list = qobject_cast<QListView*>(view()))
            list->setUniformItemSizes(true);
    }
    std::function<void()> on_drop_down;
    std::function<bool()> locked;

    void showPopup() override
    {
        if (locked && locked())
            return;
        if (on_drop_down)
            on_drop_down();
        QComboBox::showPopup();
    }
};

ComboBoxView::ComboBoxView(FormWindow& window, forms::ComboBox& combo)
    : ControlView(window, combo)
    , m_combo(combo)
    , m_box(new ComboWidget(parent_widget()))
{
    m_entries = new EntryModel({ [&combo] { return combo.list_count(); }, [&combo](int i) { return combo.list(i); }, {} },
        m_box);
    m_entries->on_refreshed = [this] {
        Mirroring mirroring(*this);
        apply_choice();
    };
    if (combo.style() != forms::vbComboDropdownList) {
        m_box->setEditable(true);
        m_box->setInsertPolicy(QComboBox::NoInsert);
        m_box->setCompleter(nullptr); // the model completes what is typed, if anything
        watch(m_box->lineEdit());
        QObject::connect(m_box->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
            if (!mirroring())
                to_model([&] { m_combo.user_edit(str(text)); });
        });
    }
    m_box->setModel(m_entries);
    adopt(m_box);
    QObject::connect(m_box, &QComboBox::activated, this, [this](int index) {
        if (!mirroring())
            to_model([&] { m_combo.user_choose(index); });
    });
    m_box->locked = [this] { return m_combo.locked(); };
    m_box->on_drop_down = [this] {
        if (!mirroring() && !detached() && m_combo.on_drop_down)
            model_call([this] { m_combo.on_drop_down(); });
        // The list opens at the size of the entries it holds now: those its
        // DropDown handler or the focus just before took in (values another
        // copy added) are taken in first, or it would open at the old count,
        // and, where that was none, not at all.
        m_entries->flush();
    };
}

void ComboBoxView::sync_kind(forms::Property property)
{
    switch (property) {
    case forms::Property::Items:
        if (const std::vector<int>* removed = m_combo.rows_being_removed())
            m_entries->entries_removed(*removed);
        else
            m_entries->entries_changed();
        break;
    case forms::Property::ListIndex:
    case forms::Property::Text:
        m_entries->flush();
        apply_choice();
        break;
    case forms::Property::Locked:
        if (m_box->lineEdit())
            m_box->lineEdit()->setReadOnly(m_combo.locked());
        break;
    case forms::Property::Style:
        apply_drop_down_size();
        break;
    default:
        break;
    }
}

void ComboBoxView::apply_font()
{
    m_entries->set_aside();
    ControlView::apply_font();
    m_entries->flush();
}

void ComboBoxView::apply_choice()
{
    int index = m_combo.list_index();
    m_box->setCurrentIndex(index < m_entries->rowCount() ? index : -1);
    if (m_box->isEditable() && m_box->currentText() != qstr(m_combo.text()))
        m_box->setEditText(qstr(m_combo.text()));
}

void ComboBoxView::apply_drop_down_size()
{
    if (int height = m_combo.drop_down_height_px(); height > 0) {
        int row = m_box->view()->sizeHintForRow(0);
        if (row <= 0)
            row = m_box->fontMetrics().height() + 4;
        m_box->setMaxVisibleItems(std::max(1, height / row));
    }
    if (int width = m_combo.drop_down_width_px(); width > 0)
        m_box->view()->setMinimumWidth(width);
}

}
