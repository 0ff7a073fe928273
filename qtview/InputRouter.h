#pragma once

#include <QObject>

namespace qtview {

// Takes the keys of the form windows away from Qt's own handling and runs
// them through the model's key pipeline (KeyPreview, KeyDown, standard
// processing, KeyPress, KeyUp). Qt's shortcuts and focus chain stay out of
// the way, except the access keys of a window's menu bar.
class KeyRouter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}
