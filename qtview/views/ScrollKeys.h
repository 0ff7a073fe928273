#pragma once

class QAbstractScrollArea;

namespace qtview {

// Scrolls a page shown in `area` as a browser does for a key that moves
// about a document (the model's key code): the arrows by a step, Page Up,
// Page Down and Space by a screen, Home and End to the top and the foot.
// Other keys do nothing.
void scroll_by_key(QAbstractScrollArea& area, int key_code);

}
