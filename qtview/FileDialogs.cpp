/*
 * Turns the model's requests for file and colour dialogs into Qt dialogs. Each constructor puts
 * the whole request into its dialog, so exec() has only to run it and convert the answer back; a
 * cancelled dialog gives nullopt. The filter text is first rewritten into Qt's own form, and a
 * preset name may replace the chosen filter.
 */
#include "qtview/FileDialogs.h"

#include "platform/vb/PathResolver.h"
#include "qtview/Convert.h"

#include <QFileInfo>

namespace qtview {

namespace {

constexpr long kOverwritePrompt = 0x2;
constexpr long kFileMustExist = 0x1000;

// Semicolons become spaces, and blank entries are dropped: "*.txt; *.*" gives "*.txt *". Qt's
// "*.*" would leave out names without a dot, hence the bare "*".
QString qt_patterns(const QString& patterns)
{
    QStringList result;
    for (QString pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
        pattern = pattern.trimmed();
        result << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    }
    return result.join(u' ');
}

bool is_pattern(const std::string& name)
{
    return name.find_first_of("*?") != std::string::npos;
}

}

QStringList name_filters(const std::string& filter)
{
    QStringList parts = qstr(filter).split(u'|');
    QStringList result;
    // Splitting an empty string still gives one empty part, which would become a nameless " (*)"
    // filter below.
    if (filter.empty())
        return result;
    if (parts.size() == 1)
        return { parts.front() + QStringLiteral(" (*)") };
    // Parts go in pairs, description then patterns; a last description without patterns is
    // dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QString patterns = qt_patterns(parts[i + 1]);
        // Qt reads the patterns from the last brackets of a filter.
        if (description.endsWith(u')') && description.contains(u'('))
            description = description.left(description.lastIndexOf(u'(')).trimmed();
        result << description + QStringLiteral(" (") + patterns + u')';
    }
    return result;
}

FileDialog::FileDialog(const forms::FileDialogRequest& request, QWidget* parent)
    : m_dialog(parent)
{
    // Qt's own dialog, so that a preset pattern narrows the list the same
    // on every desktop.
    m_dialog.setOption(QFileDialog::DontUseNativeDialog);
    bool save = request.kind == forms::FileDialogKind::Save;
    m_dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet, so the must-exist flag counts only for
    // opening.
    m_dialog.setFileMode(save || !(request.flags & kFileMustExist) ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save && !(request.flags & kOverwritePrompt))
        m_dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.title.empty())
        m_dialog.setWindowTitle(qstr(request.title));
    if (!request.init_dir.empty())
        m_dialog.setDirectory(qstr(vb::resolve_path(request.init_dir)));

    QStringList filters = name_filters(request.filter);
    // The pattern becomes an extra first filter and is selected in place of filter_index; no file
    // name is preset.
    if (is_pattern(request.file_name)) {
        QString pattern = qt_patterns(qstr(request.file_name));
        filters.prepend(pattern);
        m_dialog.setNameFilters(filters);
        m_dialog.selectNameFilter(pattern);
        return;
    }
    if (!filters.isEmpty()) {
        m_dialog.setNameFilters(filters);
        // filter_index counts from 1; 0 or a number past the end selects nothing here.
        int index = request.filter_index - 1;
        if (index >= 0 && index < filters.size())
            m_dialog.selectNameFilter(filters[index]);
    }
    if (request.file_name.empty())
        return;
    // A bare name is left to the folder set above, so setDirectory has to come first.
    if (request.file_name.find_first_of("/\\") == std::string::npos) {
        m_dialog.selectFile(qstr(request.file_name));
        return;
    }
    // A name to save under is offered as spelt, not as a file whose name
    // differs from it only in case.
    m_dialog.selectFile(qstr(save ? vb::find_write_path(request.file_name).path : vb::resolve_path(request.file_name)));
}

std::optional<std::string> FileDialog::exec()
{
    // Accepting with no file selected counts as cancelling, which also keeps front() off an empty
    // list.
    if (m_dialog.exec() != QDialog::Accepted || m_dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return str(m_dialog.selectedFiles().front());
}

ColorDialog::ColorDialog(const forms::ColorDialogRequest& request, QWidget* parent)
    : m_dialog(parent)
{
    m_dialog.setOption(QColorDialog::DontUseNativeDialog);
    m_dialog.setCurrentColor(to_qcolor(request.color));
}

std::optional<forms::Color> ColorDialog::exec()
{
    if (m_dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return from_qcolor(m_dialog.selectedColor());
}

}
