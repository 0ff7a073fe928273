#pragma once

#include "qtview/ControlView.h"

class QLineEdit;
class QPlainTextEdit;

namespace forms {
class TextBox;
}

namespace qtview {

// A text box: one line (QLineEdit) or several (QPlainTextEdit). Typing
// goes through the model's key pipeline, which edits the text; the widget
// shows the model's text and selection. What a person does with the mouse
// (selecting, pasting from the context menu) is fed back as an edit or a
// selection. Several lines are stored with CR LF and shown with line feeds.
class TextBoxView : public ControlView {
public:
    TextBoxView(FormWindow& window, forms::TextBox& box);

private:
    void sync_kind(forms::Property property) override;
    bool shows_focus_itself() const override;
    void apply_text();
    void apply_selection();
    void feed_selection(int anchor, int caret);
    void feed_edit(const QString& shown);

    forms::TextBox& m_box;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_lines = nullptr;
    bool m_feeding = false;
};

// Positions in the model's text (characters, CR counted) and in the text
// shown (UTF-16 units, CR left out when `drop_cr`).
int shown_position(const QString& model_text, int position, bool drop_cr);
int model_position(const QString& model_text, int shown, bool drop_cr);

}
