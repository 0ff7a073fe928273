#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"

namespace schema {

// The notice shown while the equipment database is upgraded. It has no code
// of its own: the upgrade driver shows and hides it.
class frmVersionUpdate : public forms::Form {
public:
    frmVersionUpdate();

    forms::Label& Label1;
};

}
