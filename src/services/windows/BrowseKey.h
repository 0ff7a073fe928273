#pragma once

namespace forms {
class CommandButton;
class Control;
}

namespace services {

// F2 in `field` does what a click on `button` does, while the button is
// enabled: the key that opens a field's browse or details window.
void BrowseOnF2(forms::Control& field, forms::CommandButton& button);

}
