#pragma once

#include "platform/forms/Driver.h"

#include <QInputDialog>
#include <QMessageBox>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qtview {

// A message box as the model asks for it: the text as plain text, the
// title, the icon, the buttons in their order with the model's answers,
// and the default button.
class MessageBox {
public:
    explicit MessageBox(const forms::MessageBoxRequest& request, QWidget* parent = nullptr);

    QMessageBox& box() { return m_box; }
    // The model's answer for a button of the box; the Esc answer for none.
    int answer_of(const QAbstractButton* button) const;
    QAbstractButton* button_for(int answer) const;
    // Shows the box until a button is pressed; the answer.
    int exec();

private:
    QMessageBox m_box;
    std::vector<std::pair<QAbstractButton*, int>> m_answers;
};

// An input box: the prompt, the title and the text offered.
class InputBox {
public:
    explicit InputBox(const forms::InputBoxRequest& request, QWidget* parent = nullptr);

    QInputDialog& dialog() { return m_dialog; }
    // The text entered, or nullopt when cancelled.
    std::optional<std::string> exec();

private:
    QInputDialog m_dialog;
};

}
