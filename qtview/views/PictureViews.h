#pragma once

#include "qtview/ControlView.h"

namespace forms {
class Image;
class PictureBox;
}

namespace qtview {

class PictureArea;
enum class PictureFit;

// A picture box: its picture drawn from the top left corner, scaled with
// the window's layout (at its own size where the box takes the picture's
// size), an optional sunken border, and a client area inside the border
// where the controls it holds are placed.
class PictureBoxView : public ControlView {
public:
    PictureBoxView(FormWindow& window, forms::PictureBox& box);
    QWidget* client() const override;

private:
    void sync_kind(forms::Property property) override;
    void apply_geometry() override;
    PictureFit picture_fit() const;

    forms::PictureBox& m_box;
    PictureArea* m_area;
    QWidget* m_client;
};

// An image: its picture at natural size, or stretched to the control with Stretch.
class ImageView : public ControlView {
public:
    ImageView(FormWindow& window, forms::Image& image);

private:
    void sync_kind(forms::Property property) override;
    void apply_colors() override;
    void apply_font() override { } // an image shows no text

    forms::Image& m_image;
    PictureArea* m_area;
};

}
