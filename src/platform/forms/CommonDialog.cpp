/*
 * Hands the stored properties to a modal request through the driver and keeps the answer only when
 * there is one. Without an answer, cancelled either raises or returns quietly.
 */
#include "platform/forms/CommonDialog.h"

#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"

namespace forms {

CommonDialog::CommonDialog(Form& form, const Design& design)
    : Control(form, ControlKind::CommonDialog, design)
{
}

void CommonDialog::show_open() { show_file(false); }
void CommonDialog::show_save() { show_file(true); }

void CommonDialog::show_file(bool save)
{
    FileDialogRequest request;
    request.kind = save ? FileDialogKind::Save : FileDialogKind::Open;
    request.title = m_dialog_title;
    request.filter = m_filter;
    request.filter_index = m_filter_index;
    request.file_name = m_file_name;
    request.init_dir = m_init_dir;
    request.flags = m_flags;
    user_wait_begins(request.title);
    auto chosen = driver().file_dialog(request);
    if (!chosen) {
        cancelled();
        return;
    }
    // Reached only with a choice; after a cancel the earlier name is still there for the caller to
    // compare.
    m_file_name = *chosen;
}

void CommonDialog::show_color()
{
    user_wait_begins("Color");
    auto chosen = driver().color_dialog({ m_color, m_flags });
    if (!chosen) {
        cancelled();
        return;
    }
    m_color = *chosen;
}

void CommonDialog::cancelled() const
{
    // With CancelError off this returns normally, so the caller of show_open or show_color sees no
    // error.
    if (m_cancel_error)
        vb::raise(kCancelSelected, "Cancel was selected.");
}

}
