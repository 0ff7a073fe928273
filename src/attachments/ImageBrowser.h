#pragma once

#include "listing/Filters.h"
#include "platform/dao/Constants.h"
#include "platform/forms/Types.h"

#include <string>

namespace attachments {

class frmPicSearch;

// The side of a thumbnail and the distance from one to the next, by the
// number of images on the wall: the more images, the smaller.
struct WallTier {
    forms::Twips size;
    forms::Twips step;
};
WallTier TierFor(long images);

// Whether a row of the wall is full after a thumbnail whose next left edge
// is `left`: the next one would not fit the viewport.
bool RowIsFull(forms::Twips left, forms::Twips step);

// The items on the wall: those of the four filters (a filter on its leading
// entry selects everything) with an image path, retired ones included, in
// identifier order; the filter texts are bound values.
struct WallStatement {
    std::string sql;
    dao::Params params;
};
WallStatement WallQuery(const listing::FilterTexts& filters);

// Builds the wall from the main window's filters, once per showing. The
// window's events run while the pictures decode and after each thumbnail;
// closing the window stops it.
void BuildImageWall(frmPicSearch& w);

// The main window's "Image Browser" entry: the logo and the band into the
// browser, which opens modal.
void ShowImageBrowser();

// Connects the browser's events.
void ConnectImageBrowser();

}
