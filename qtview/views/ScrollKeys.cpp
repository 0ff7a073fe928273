/*
 * Turns a key code into an action on one of the area's two scroll bars, so that the length of a
 * step and of a page are the bars' own settings.
 */
#include "qtview/views/ScrollKeys.h"

#include "platform/forms/Types.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace qtview {

void scroll_by_key(QAbstractScrollArea& area, int key_code)
{
    QScrollBar& down = *area.verticalScrollBar();
    QScrollBar& across = *area.horizontalScrollBar();
    // The bar keeps each action within its range: at 400 of 500 with a page step of 200, Page Down
    // stops at 500. A key code not listed falls through and moves nothing.
    switch (key_code) {
    case forms::vbKeyUp:
        down.triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case forms::vbKeyDown:
        down.triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    case forms::vbKeyLeft:
        across.triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case forms::vbKeyRight:
        across.triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    case forms::vbKeyPageUp:
        down.triggerAction(QAbstractSlider::SliderPageStepSub);
        return;
    case forms::vbKeySpace:
    case forms::vbKeyPageDown:
        down.triggerAction(QAbstractSlider::SliderPageStepAdd);
        return;
    case forms::vbKeyHome:
        down.triggerAction(QAbstractSlider::SliderToMinimum);
        return;
    case forms::vbKeyEnd:
        down.triggerAction(QAbstractSlider::SliderToMaximum);
        return;
    }
}

}
