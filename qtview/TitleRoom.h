#pragma once

// The room a window's title needs in its title bar. A window manager draws
// the title bar itself and cuts a title that does not fit beside its
// buttons ("Imag…oom"): a window, a message box and an input box are at
// least as wide as their title needs.

class QDialog;
class QString;
class QWidget;

namespace qtview {

// The room, in pixels, that the title-bar buttons take beside a title.
int title_bar_buttons_room();

// The least width of a window whose title bar shows TITLE whole; 0 for no
// title.
int width_for_title(const QString& title);

// The least width of a top-level WINDOW for its title; 0 for a window
// without a title bar.
int least_width_for_title(const QWidget& window);

// Keeps a box of the program (a message or input box, sized by its own
// layout) at least as wide as its title needs.
void keep_room_for_title(QDialog& box);

}
