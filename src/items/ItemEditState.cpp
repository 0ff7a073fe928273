#include "items/ItemEditState.h"

namespace items {

ItemEditState& edit_state()
{
    static ItemEditState state;
    return state;
}

}
