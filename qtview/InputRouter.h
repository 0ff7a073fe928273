#pragma once

#include <QObject>

namespace qtview {

// Sees every event before the widget it is for, and takes from Qt what the
// model decides for a whole window:
// - keys of the form windows run through the model's key pipeline
//   (KeyPreview, KeyDown, standard processing, KeyPress, KeyUp); Qt's
//   shortcuts and focus chain stay out of it, except the access keys of a
//   window's menu bar; after the model, Alt+Down, Alt+Up and F4 open the
//   list of a combo box that has the focus;
// - while the model drags a control, the mouse moving and let go over the
//   window is a drag over and a drop onto the control under it, whichever
//   widget the events are for.
class InputRouter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}
