#pragma once

#include "platform/forms/Driver.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QStringList>

#include <optional>
#include <string>

namespace qtview {

// The name filters of a common-dialog filter ("Text (*.txt)|*.txt|All|*.*"):
// one "description (patterns)" each. "*.*" means every file, as it does
// where the filters were written; patterns are matched without regard to case.
QStringList name_filters(const std::string& filter);

// A file open or save dialog as the model asks for it: title, filters and
// the one chosen, the folder, the preset name. A preset that is a pattern
// ("*.MDB") narrows the list to the files it matches.
class FileDialog {
public:
    explicit FileDialog(const forms::FileDialogRequest& request, QWidget* parent = nullptr);

    QFileDialog& dialog() { return m_dialog; }
    // The chosen path, or nullopt when cancelled.
    std::optional<std::string> exec();

private:
    QFileDialog m_dialog;
};

// The colour dialog; the chosen colour, or nullopt when cancelled.
class ColorDialog {
public:
    explicit ColorDialog(const forms::ColorDialogRequest& request, QWidget* parent = nullptr);

    QColorDialog& dialog() { return m_dialog; }
    std::optional<forms::Color> exec();

private:
    QColorDialog m_dialog;
};

}
