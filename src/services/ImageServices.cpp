/*
 * Keeps one shared, replaceable set of window openers.
 */
#include "services/ImageServices.h"

namespace services {

ImageServices& image_services()
{
    // No-ops, since an empty std::function throws when called.
    static ImageServices services {
        [](const forms::Picture&) {},
        [](bool) {},
        [] {},
    };
    return services;
}

}
