/*
 * Checks the conversions between the forms model's values and Qt's: colours, fonts, twips, key
 * codes, text positions and captions. Most tests walk a table of cases and print the input of a
 * row that fails. The font and twips tests expect 15 twips per pixel at first, then switch the
 * shared screen to 12, so the order of their lines matters.
 */
#include "QtTestSupport.h"

#include "platform/forms/Screen.h"
#include "qtview/Convert.h"
#include "qtview/KeyCodes.h"
#include "qtview/views/TextBoxView.h"

#include <QFontInfo>
#include <QKeyEvent>

namespace qtview::test {
namespace {

TEST_F(QtViewTest, ColourNumbersAreRedGreenBlueAndSystemColoursAreTheClassicScheme)
{
    struct Case {
        forms::Color color;
        QColor expected;
    };
    // Red is the lowest byte: 16711680 is 255 * 65536, so it is pure blue, not red.
    const Case cases[] = {
        { 0, QColor(0, 0, 0) },
        { 255, QColor(255, 0, 0) },
        { 65280, QColor(0, 255, 0) },
        { 16711680, QColor(0, 0, 255) },
        { 12632256, QColor(192, 192, 192) },
        { static_cast<forms::Color>(0x8000000F), QColor(212, 208, 200) }, // button face
        { static_cast<forms::Color>(0x80000005), QColor(255, 255, 255) }, // window background
        { static_cast<forms::Color>(0x8000000D), QColor(10, 36, 106) },   // highlight
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_qcolor(c.color), c.expected) << c.color;
        // System colours are negative after the cast and are checked one way only: white cannot
        // tell whether it came from 0x80000005 or from 16777215.
        if (c.color >= 0) {
            EXPECT_EQ(from_qcolor(c.expected), c.color);
        }
    }
}

TEST_F(QtViewTest, TheLayoutsFontsAreTheirMetricTwins)
{
    struct Case {
        const char* name;
        const char* family;
    };
    const Case cases[] = {
        { "Arial", "Liberation Sans" },
        { "Tahoma", "Liberation Sans" },
        { "Microsoft Sans Serif", "Liberation Sans" },
        { "MS Sans Serif", "Liberation Sans" },
        { "Courier New", "Liberation Mono" },
        { "Times New Roman", "Liberation Serif" },
    };
    // Matching a font to an installed family needs Qt's application object to exist first.
    application();
    for (const Case& c : cases) {
        QFont font = to_qfont({ .name = c.name, .size = 8.25f });
        // QFontInfo gives the family actually matched, not the one requested, so this also fails
        // where the Liberation fonts are not installed.
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family)) << c.name;
        EXPECT_EQ(font.pixelSize(), 11) << c.name; // 8.25 points at 15 twips per pixel
    }
    forms::screen().override_twips_per_pixel(12);
    // 8.25 points are 165 twips; 165 / 12 is 13.75, which rounds to 14.
    EXPECT_EQ(to_qfont({ .name = "Arial", .size = 8.25f }).pixelSize(), 14);
}

TEST_F(QtViewTest, TwipsBecomePixelsAtTheScreensTwipsPerPixel)
{
    EXPECT_EQ(to_px(1200, 600, 2400, 285), QRect(80, 40, 160, 19));
    forms::screen().override_twips_per_pixel(12);
    // The height tells rounding from truncation: 285 / 12 is 23.75 and must give 24.
    EXPECT_EQ(to_px(1200, 600, 2400, 285), QRect(100, 50, 200, 24));
    EXPECT_EQ(to_twips_x(100), 1200.0f);
}

TEST_F(QtViewTest, QtKeysBecomeTheKeyCodesHandlersCompare)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    // Codes name the key, not the character: Shift+5 arrives as Key_Percent yet stays 53, while
    // the keypad's 5 is 101. Both Enter keys give 13, and a key without a code gives 0.
    const Case cases[] = {
        { Qt::Key_A, {}, 65 },
        { Qt::Key_Z, Qt::ShiftModifier, 90 },
        { Qt::Key_5, {}, 53 },
        { Qt::Key_Percent, Qt::ShiftModifier, 53 },
        { Qt::Key_5, Qt::KeypadModifier, 101 },
        { Qt::Key_Asterisk, Qt::KeypadModifier, 106 },
        { Qt::Key_F12, {}, 123 },
        { Qt::Key_F1, {}, 112 },
        { Qt::Key_Return, {}, 13 },
        { Qt::Key_Enter, Qt::KeypadModifier, 13 },
        { Qt::Key_Escape, {}, 27 },
        { Qt::Key_Backtab, Qt::ShiftModifier, 9 },
        { Qt::Key_Delete, {}, 46 },
        { Qt::Key_Left, {}, 37 },
        { Qt::Key_Down, {}, 40 },
        { Qt::Key_PageDown, {}, 34 },
        { Qt::Key_Apostrophe, {}, 222 },
        { Qt::Key_Comma, {}, 188 },
        { Qt::Key_Shift, Qt::ShiftModifier, 16 },
        { Qt::Key_unknown, {}, 0 },
    };
    for (const Case& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(key_code_of(event), c.code) << c.key;
    }
    // The keypad modifier has no bit in the model's mask and is dropped.
    EXPECT_EQ(shift_bits(Qt::ShiftModifier | Qt::AltModifier), forms::vbShiftMask | forms::vbAltMask);
    EXPECT_EQ(shift_bits(Qt::ControlModifier | Qt::KeypadModifier), forms::vbCtrlMask);
}

TEST_F(QtViewTest, PositionsInTextOfSeveralLinesCountTheCarriageReturnsTheModelKeeps)
{
    QString text = QStringLiteral("ab\r\ncd\r\ne");
    struct Case {
        int model;
        int shown;
    };
    // Model positions count "\r" and "\n"; the shown text has only "\n".
    const Case cases[] = { { 0, 0 }, { 2, 2 }, { 4, 3 }, { 5, 4 }, { 8, 6 }, { 9, 7 } };
    // Positions 3 and 7, between a CR and its LF, are left out: they have no shown position of
    // their own, so they could not survive the round trip.
    for (const Case& c : cases) {
        EXPECT_EQ(shown_position(text, c.model, true), c.shown) << c.model;
        EXPECT_EQ(model_position(text, c.shown, true), c.model) << c.shown;
    }
    // The end of a line is before its CR LF.
    EXPECT_EQ(model_position(text, 2, true), 2);
    // With false, carriage returns count as shown too, so 4 stays 4 instead of becoming 3.
    EXPECT_EQ(shown_position(text, 4, false), 4);
    // A character outside the basic plane is one position in the model, two in Qt.
    QString wide = QString::fromUtf8("a\xF0\x9F\x94\xA7" "b");
    // Past "a" and the wide character the model is at 2, Qt at 1 + 2 = 3.
    EXPECT_EQ(shown_position(wide, 2, false), 3);
    EXPECT_EQ(model_position(wide, 3, false), 2);
}

TEST_F(QtViewTest, AccessKeyMarksAreLeftOutWhereTheyAreNotDrawn)
{
    EXPECT_EQ(without_access_marks("&Name:"), QStringLiteral("Name:"));
    EXPECT_EQ(without_access_marks("Parts && labour"), QStringLiteral("Parts & labour"));
    EXPECT_EQ(without_access_marks("Save &As..."), QStringLiteral("Save As..."));
    // An ampersand with nothing after it marks no key, so it stays.
    EXPECT_EQ(without_access_marks("Trailing &"), QStringLiteral("Trailing &"));
}

}
}
