/*
 * Passes F2 in a field on to a button's click handler, looked up at each key press.
 */
#include "services/windows/BrowseKey.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Control.h"
#include "platform/forms/Types.h"

namespace services {

void BrowseOnF2(forms::Control& field, forms::CommandButton& button)
{
    // The button is held by reference, so it must live as long as this handler can be called.
    field.on_key_down = [&button](int& keyCode, int&) {
        if (keyCode == forms::vbKeyF2 && button.enabled() && button.on_click)
            button.on_click();
    };
}

}
