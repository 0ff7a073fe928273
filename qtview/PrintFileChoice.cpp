#include "qtview/PrintFileChoice.h"

#include "platform/vb/Error.h"
#include "platform/vb/ReplacingFile.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>

namespace qtview {

namespace {

// The file a print to `chosen` writes: a relative name is the dialog's own
// (in the home folder), and links are followed to their end.
QString file_at_end_of_links(const QString& chosen)
{
    const QString path = QDir::isRelativePath(chosen) ? QDir::home().filePath(chosen) : chosen;
    if (!QFileInfo(path).isSymLink())
        return chosen;
    try {
        return QString::fromStdString(vb::FileNamedBy(path.toStdString()));
    } catch (const vb::Error&) {
        return chosen; // a loop of links: the dialog's check says it cannot be written
    }
}

}

void choose_print_files_through_links(QPrintDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!buttons || !file)
        return;
    // The dialog's check runs on its OK; it is given the file at the end of
    // the links first. Where the check is not connected as expected, it is
    // left as it is, to run once.
    if (!QObject::disconnect(buttons, SIGNAL(accepted()), &dialog, SLOT(_q_checkFields())))
        return;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, file] {
        if (file->isEnabled())
            file->setText(file_at_end_of_links(file->text()));
        QMetaObject::invokeMethod(&dialog, "_q_checkFields");
    });
}

}
