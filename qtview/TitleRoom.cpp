#include "qtview/TitleRoom.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLayout>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace qtview {

namespace {

// A window manager centres the title in the bar, with buttons at both ends:
// minimise, maximise and close at one, the window menu at the other. The
// title shows whole when the room of the wider end is free on either side.
constexpr int kButtonsAtTheWiderEnd = 3;
// Each button is about a line of the title font square, set apart by a gap.
constexpr int kButtonGap = 4;
// The frame's border and padding at each end of the bar.
constexpr int kBarEnd = 6;

// Window managers draw titles bold, in about the size of the program's
// title font, which measures at least as wide as theirs.
QFont title_font()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return font;
}

}

int title_bar_buttons_room()
{
    const int button = QFontMetrics(title_font()).height() + kButtonGap;
    return 2 * (kButtonsAtTheWiderEnd * button + kBarEnd);
}

int width_for_title(const QString& title)
{
    if (title.isEmpty())
        return 0;
    return QFontMetrics(title_font()).horizontalAdvance(title) + title_bar_buttons_room();
}

int least_width_for_title(const QWidget& window)
{
    const Qt::WindowFlags flags = window.windowFlags();
    const bool bare = flags.testFlag(Qt::CustomizeWindowHint) && !flags.testFlag(Qt::WindowTitleHint);
    if (flags.testFlag(Qt::FramelessWindowHint) || bare)
        return 0;
    return width_for_title(window.windowTitle());
}

namespace {

// The buttons of a box run across its whole width: at the title's width
// they widen the box with them, also one that its layout holds to one size.
void widen_for_title(QDialog& box)
{
    const int least = width_for_title(box.windowTitle());
    auto* buttons = box.findChild<QDialogButtonBox*>();
    QLayout* layout = box.layout();
    if (!buttons || !layout) {
        box.setMinimumWidth(least);
        return;
    }
    const QMargins margins = layout->contentsMargins() + box.contentsMargins();
    buttons->setMinimumWidth(std::max(0, least - margins.left() - margins.right()));
    layout->activate();
}

// Widens its box as it is about to be shown: a box may lay itself out only
// then, and its title is final.
class TitleRoomKeeper : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QDialog*>(watched))
                widen_for_title(*box);
        return false;
    }
};

}

void keep_room_for_title(QDialog& box)
{
    box.installEventFilter(new TitleRoomKeeper(&box));
}

}
