#pragma once

// Between the windows and their registry. Private to the forms folder.
namespace forms {

class Form;

namespace detail {
// The activation order of the shown windows: the last activated is active.
void activate(Form& form);
void deactivate(Form& form);
// An unloaded window leaves the registry; it is kept until release_unloaded.
void retire(Form& form);
}

struct WindowsAccess {
    static void load(Form& form);
    static void drop(Form& form); // unloads without running events
};

}
