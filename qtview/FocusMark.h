#pragma once

#include <QWidget>

namespace qtview {

// The mark a control shows while it has the keyboard focus, for widgets
// whose style shows none of its own (a button filled flat with the
// program's colour, a picture button, an option button, a list with no
// current row, a box without a border): a dotted rectangle just inside the
// control's edge, over whatever the control paints. Its dots are black and
// white in turn, so that it reads on any colour. It lets the mouse through.
class FocusMark : public QWidget {
public:
    // Hidden until the control has the focus.
    explicit FocusMark(QWidget& control);

    void set_shown(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect mark_rect() const;

    QWidget& m_control;
};

}
