// Opens the gallery window, with one control of every kind, on a display
// for a person to look at and try.
#include "Gallery.h"

#include "platform/forms/App.h"
#include "platform/forms/Driver.h"
#include "qtview/QtDriver.h"

#include <QApplication>

// Wires the gallery form's handlers to message boxes, a file dialog, a popup menu and label
// changes, then shows the form and hands control to the driver's event loop, whose result becomes
// the exit code.
int main(int argc, char** argv)
{
    // Qt needs the application object before any widget; declared first, it is also destroyed
    // last, after the driver.
    QApplication application(argc, argv);
    qtview::QtDriver driver;
    forms::app().title = "Forms Gallery";
    auto& form = forms::instance<gallery::frmGallery>();
    form.mnuExit.on_click = [] { forms::end_program(); };
    form.cmdCancel.on_click = [] { forms::end_program(); };
    form.cmdOK.on_click = [&form] {
        forms::MsgBox("Item: " + form.txtName.text(), forms::vbInformation);
    };
    form.mnuOpen.on_click = [&form] {
        form.dlgFile.set_file_name("*.MDB");
        form.dlgFile.show_open();
        form.txtNotes.set_text("Chosen: " + form.dlgFile.file_name(), forms::FireEvents::Yes);
    };
    form.lstItems.on_mouse_up = [&form](int button, int, float, float) {
        // Releasing any other button over the list does nothing here.
        if (button == forms::vbRightButton)
            form.popup_menu(form.mnuPopup);
    };
    form.chtCost.on_series_selected = [&form](int series) {
        form.lblTitle.set_caption("Series " + std::to_string(series) + " selected");
    };
    // Unloading the form ends the program just as Exit and Cancel do; the int argument is left
    // unchanged.
    form.on_unload = [](int&) { forms::end_program(); };
    form.show();
    return driver.exec();
}
