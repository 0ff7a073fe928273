// The editing keys of the rendered text boxes: what a person presses runs
// through the model, which moves the caret and the selection, and the
// widget shows them, caret end included.

#include "Gallery.h"
#include "QtTestSupport.h"

#include "platform/forms/TextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <vector>

namespace qtview::test {
namespace {

// The gallery's boxes: txtName holds "Pump 7"; txtNotes "Line one" and
// "Line two" with CR LF between, so the second line starts at 10 in the
// model and at 9 in the widget.
struct KeyCase {
    const char* what;
    bool notes;
    int caret; // in the model, with nothing selected, before the key
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int sel_start; // in the model, after the key
    int sel_length;
    int shown_anchor; // in the widget
    int shown_caret;
};

const std::vector<KeyCase> kKeyCases = {
    { "Shift+Left", false, 6, Qt::Key_Left, Qt::ShiftModifier, 5, 1, 6, 5 },
    { "Shift+Right", false, 0, Qt::Key_Right, Qt::ShiftModifier, 0, 1, 0, 1 },
    { "Shift+Home", false, 3, Qt::Key_Home, Qt::ShiftModifier, 0, 3, 3, 0 },
    { "Shift+End", false, 3, Qt::Key_End, Qt::ShiftModifier, 3, 3, 3, 6 },
    { "Ctrl+Left", false, 6, Qt::Key_Left, Qt::ControlModifier, 5, 0, 5, 5 },
    { "Ctrl+Right", false, 0, Qt::Key_Right, Qt::ControlModifier, 5, 0, 5, 5 },
    { "Ctrl+Shift+Left", false, 6, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, 5, 1, 6, 5 },
    { "Ctrl+A", false, 2, Qt::Key_A, Qt::ControlModifier, 0, 6, 0, 6 },
    { "Home in several lines", true, 13, Qt::Key_Home, Qt::NoModifier, 10, 0, 9, 9 },
    { "End in several lines", true, 2, Qt::Key_End, Qt::NoModifier, 8, 0, 8, 8 },
    { "Ctrl+Home", true, 13, Qt::Key_Home, Qt::ControlModifier, 0, 0, 0, 0 },
    { "Ctrl+End", true, 2, Qt::Key_End, Qt::ControlModifier, 18, 0, 17, 17 },
    { "Ctrl+Shift+Home", true, 13, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, 0, 13, 12, 0 },
    { "Ctrl+Shift+End", true, 13, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, 13, 5, 12, 17 },
    { "Shift+Down", true, 2, Qt::Key_Down, Qt::ShiftModifier, 2, 10, 2, 11 },
    { "Ctrl+Right over the line break", true, 5, Qt::Key_Right, Qt::ControlModifier, 10, 0, 9, 9 },
    { "Ctrl+A in several lines", true, 13, Qt::Key_A, Qt::ControlModifier, 0, 18, 0, 17 },
};

// The anchor and caret a box's widget shows.
std::pair<int, int> shown_selection(QWidget* widget)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        const int caret = line->cursorPosition();
        if (!line->hasSelectedText())
            return { caret, caret };
        const int start = line->selectionStart();
        return { caret == start ? line->selectionEnd() : start, caret };
    }
    const QTextCursor cursor = qobject_cast<QPlainTextEdit*>(widget)->textCursor();
    return { cursor.anchor(), cursor.position() };
}

class EditingKeysTest : public QtViewTest {
protected:
    forms::TextBox& focused(forms::TextBox& box, int caret)
    {
        box.set_focus();
        box.select(caret, caret);
        settle();
        return box;
    }
};

TEST_F(EditingKeysTest, CaretKeysSelectInTheModelAndTheWidgetShowsIt)
{
    auto& form = show_gallery();
    for (const KeyCase& c : kKeyCases) {
        forms::TextBox& box = focused(c.notes ? form.txtNotes : form.txtName, c.caret);
        const std::string text = box.text();
        QTest::keyClick(widget_of(box), c.key, c.modifiers);
        settle();
        EXPECT_EQ(box.sel_start(), c.sel_start) << c.what;
        EXPECT_EQ(box.sel_length(), c.sel_length) << c.what;
        EXPECT_EQ(shown_selection(widget_of(box)), std::make_pair(c.shown_anchor, c.shown_caret)) << c.what;
        EXPECT_EQ(box.text(), text) << c.what << " changed the text";
    }
    // For a person to look at: a selection stretched backwards over a line
    // break in the notes, and one by word in the name.
    focused(form.txtNotes, 13);
    QTest::keyClick(widget_of(form.txtNotes), Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    focused(form.txtName, 6);
    QTest::keyClick(widget_of(form.txtName), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_TRUE(window->grab().save(output_file(QStringLiteral("editing-keys-selection.png"))));
}

TEST_F(EditingKeysTest, TheSelectionIsCutCopiedPastedAndTypedOver)
{
    auto& form = show_gallery();
    forms::TextBox& box = focused(form.txtName, 6);
    QWidget* widget = widget_of(box);
    auto* line = qobject_cast<QLineEdit*>(widget);
    ASSERT_NE(line, nullptr);

    QTest::keyClick(widget, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("7"));

    QTest::keyClick(widget, Qt::Key_Home);
    QTest::keyClick(widget, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(widget, Qt::Key_X, Qt::ControlModifier);
    settle();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Pump "));
    EXPECT_EQ(box.text(), "7");
    EXPECT_EQ(line->text(), QStringLiteral("7"));

    QTest::keyClick(widget, Qt::Key_End);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(box.text(), "7Pump ");

    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(widget, QStringLiteral("Valve"));
    settle();
    EXPECT_EQ(box.text(), "Valve") << "what Ctrl+A selected is typed over, not appended to";
    EXPECT_EQ(line->text(), QStringLiteral("Valve"));
}

TEST_F(EditingKeysTest, AKeyDownCommandComesBeforeTheSelection)
{
    auto& form = show_gallery();
    forms::TextBox& box = focused(form.txtName, 3);
    int commands = 0;
    box.on_key_down = [&commands](int& key_code, int& shift) {
        if (key_code == forms::vbKeyEnd && shift == forms::vbShiftMask) {
            ++commands;
            key_code = 0; // the program's own command for the key
        }
    };
    QTest::keyClick(widget_of(box), Qt::Key_End, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(box.sel_length(), 0);
    EXPECT_FALSE(qobject_cast<QLineEdit*>(widget_of(box))->hasSelectedText());
}

}
}
