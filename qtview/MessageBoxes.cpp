/*
 * Shows the model's message and input boxes as Qt dialogs and turns the outcome back into the
 * model's terms. Each constructor sets its dialog up completely from the request, and exec() then
 * blocks in it and translates the result. A message box pairs each Qt button with its answer
 * number, and the default button, Esc and the final answer are all looked up in those pairs.
 */
#include "qtview/MessageBoxes.h"

#include "qtview/Convert.h"
#include "qtview/TitleRoom.h"

#include <QAbstractButton>
#include <QLayout>
#include <QPushButton>

namespace qtview {

namespace {

// An answer not listed here, vbOK among them, gets the OK button.
QMessageBox::StandardButton standard_button(int answer)
{
    switch (answer) {
    case forms::vbCancel: return QMessageBox::Cancel;
    case forms::vbAbort: return QMessageBox::Abort;
    case forms::vbRetry: return QMessageBox::Retry;
    case forms::vbIgnore: return QMessageBox::Ignore;
    case forms::vbYes: return QMessageBox::Yes;
    case forms::vbNo: return QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon icon_of(int icon)
{
    switch (icon) {
    case forms::vbCritical: return QMessageBox::Critical;
    case forms::vbQuestion: return QMessageBox::Question;
    case forms::vbExclamation: return QMessageBox::Warning;
    case forms::vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}

// A box has a title and a close button, nothing to minimise or maximise:
// without the customise hint a window manager adds both, and they do nothing.
constexpr Qt::WindowFlags kBoxFrame
    = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

MessageBox::MessageBox(const forms::MessageBoxRequest& request, QWidget* parent)
    : m_box(parent)
{
    m_box.setWindowFlags(kBoxFrame);
    // A box of one size: a window manager offers no maximise for it.
    m_box.layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_box.setWindowTitle(qstr(request.title));
    // Left to itself, Qt guesses the format, and a text that looks like HTML would lose its tags.
    m_box.setTextFormat(Qt::PlainText);
    m_box.setText(qstr(request.text));
    m_box.setIcon(icon_of(request.icon()));
    for (int answer : request.answers())
        m_answers.emplace_back(static_cast<QAbstractButton*>(m_box.addButton(standard_button(answer))), answer);
    // default_button() counts from 1 in the order of answers(). With three buttons, 2 gives index
    // 1, while 4 gives index 3 and falls back to the first. A 0 wraps to a huge index and falls
    // back too.
    std::size_t chosen = static_cast<std::size_t>(request.default_button() - 1);
    if (chosen >= m_answers.size())
        chosen = 0;
    m_box.setDefaultButton(qobject_cast<QPushButton*>(m_answers[chosen].first));
    // Esc (and the close box) answers Cancel where there is one, OK on a box
    // with OK alone.
    if (QAbstractButton* cancel = button_for(forms::vbCancel))
        m_box.setEscapeButton(cancel);
    else if (m_answers.size() == 1)
        m_box.setEscapeButton(m_answers.front().first);
    keep_room_for_title(m_box);
}

int MessageBox::answer_of(const QAbstractButton* button) const
{
    for (const auto& [candidate, answer] : m_answers)
        if (candidate == button)
            return answer;
    // A null button takes the escape button's answer. The constructor picks that button from
    // m_answers, so the second lookup finds it.
    if (const QAbstractButton* escape = m_box.escapeButton())
        return answer_of(escape);
    // With no escape button set, the last answer stands: No for a Yes/No box.
    return m_answers.back().second;
}

QAbstractButton* MessageBox::button_for(int answer) const
{
    for (const auto& [button, candidate] : m_answers)
        if (candidate == answer)
            return button;
    return nullptr;
}

int MessageBox::exec()
{
    m_box.exec();
    return answer_of(m_box.clickedButton());
}

InputBox::InputBox(const forms::InputBoxRequest& request, QWidget* parent)
    : m_dialog(parent)
{
    m_dialog.setWindowFlags(kBoxFrame);
    m_dialog.setInputMode(QInputDialog::TextInput);
    m_dialog.setWindowTitle(qstr(request.title));
    m_dialog.setLabelText(qstr(request.prompt));
    m_dialog.setTextValue(qstr(request.default_text));
    keep_room_for_title(m_dialog);
}

std::optional<std::string> InputBox::exec()
{
    if (m_dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Accepting an empty field gives an empty string, which callers can tell from the nullopt of a
    // cancel.
    return str(m_dialog.textValue());
}

}
