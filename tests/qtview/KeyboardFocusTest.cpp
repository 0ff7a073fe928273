// What a person with a keyboard sees and does in the rendered gallery: Tab
// goes round every control that takes the focus, and each shows the focus
// where it lands (a list with no chosen row too), at 96 and at 120 dots per
// inch; Alt+Down, Alt+Up and F4 open a combo box's list, where the arrows
// and Enter choose, and with the list closed the arrows, Home, End and the
// page keys choose. Whatever closes over a window gives the keyboard back
// to it, and a program without the keyboard asks for it for no window.

#include "Gallery.h"
#include "QtTestSupport.h"
#include "support/TabWalk.h"

#include "platform/forms/Screen.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace qtview::test {
namespace {

class KeyboardFocusTest : public QtViewTest, public ::testing::WithParamInterface<int> {
};

TEST_P(KeyboardFocusTest, TabGoesRoundTheGalleryShowingTheFocusOnEveryKind)
{
    forms::screen().override_twips_per_pixel(GetParam());
    auto& form = show_gallery();
    form.lstItems.set_list_index(-1, forms::FireEvents::No);
    form.txtName.set_focus();
    settle();

    std::set<forms::ControlKind> kinds;
    for (const forms::Control* control : form.tab_order())
        if (control->stops_tab() && control->can_take_focus())
            kinds.insert(control->kind());
    using K = forms::ControlKind;
    EXPECT_EQ(kinds, (std::set<K> { K::CommandButton, K::TextBox, K::ComboBox, K::ListBox, K::CheckBox,
                         K::OptionButton, K::TreeView, K::FlexGrid, K::WebBrowser }));

    EXPECT_EQ(keldor::testing::tab_walk_faults(*window, form), "");
    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(shot.save(output_file(QStringLiteral("gallery-focus-%1.png").arg(GetParam()))));
}

INSTANTIATE_TEST_SUITE_P(TwipsPerPixel, KeyboardFocusTest, ::testing::Values(15, 12),
    [](const ::testing::TestParamInfo<int>& info) { return info.param == 15 ? "At96Dpi" : "At120Dpi"; });

struct OpeningKey {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

TEST_F(QtViewTest, AltDownAltUpAndF4OpenAComboListWhereTheArrowsAndEnterChoose)
{
    auto& form = show_gallery();
    int drop_downs = 0;
    int clicks = 0;
    form.cboKind.on_drop_down = [&] { ++drop_downs; };
    form.cboKind.on_click = [&] { ++clicks; };
    form.cboKind.set_focus();
    settle();
    auto* combo = qobject_cast<QComboBox*>(widget_of(form.cboKind));
    ASSERT_NE(combo, nullptr);
    auto list_open = [&] { return combo->view()->isVisible(); };

    const std::vector<OpeningKey> keys = { { "Alt+Down", Qt::Key_Down, Qt::AltModifier },
        { "Alt+Up", Qt::Key_Up, Qt::AltModifier }, { "F4", Qt::Key_F4, Qt::NoModifier } };
    for (const OpeningKey& key : keys) {
        QTest::keyClick(window->focusWidget(), key.key, key.modifiers);
        EXPECT_TRUE(wait_until(list_open)) << key.what;
        EXPECT_EQ(form.cboKind.list_index(), 1) << key.what << " only opens the list";
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        EXPECT_TRUE(wait_until([&] { return !list_open(); })) << key.what;
    }
    EXPECT_EQ(drop_downs, 3);
    EXPECT_EQ(clicks, 0);

    // In the open list the arrows move and Enter chooses: Click runs.
    QTest::keyClick(window->focusWidget(), Qt::Key_F4);
    ASSERT_TRUE(wait_until(list_open));
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    EXPECT_TRUE(wait_until([&] { return !list_open(); }));
    EXPECT_EQ(form.cboKind.list_index(), 2);
    EXPECT_EQ(clicks, 1);

    // Up alone still steps through the entries with the list closed.
    QTest::keyClick(window->focusWidget(), Qt::Key_Up);
    settle();
    EXPECT_FALSE(list_open());
    EXPECT_EQ(form.cboKind.list_index(), 1);
    EXPECT_EQ(drop_downs, 4);

    // So do End, Home and the page keys, and the box shows the entry chosen.
    const std::vector<std::pair<Qt::Key, int>> steps = { { Qt::Key_End, 2 }, { Qt::Key_Home, 0 },
        { Qt::Key_PageDown, 2 }, { Qt::Key_PageUp, 0 } };
    for (const auto& [key, index] : steps) {
        QTest::keyClick(window->focusWidget(), key);
        settle();
        EXPECT_FALSE(list_open());
        EXPECT_EQ(form.cboKind.list_index(), index) << key;
        EXPECT_EQ(combo->currentIndex(), index) << key;
    }
    EXPECT_EQ(clicks, 2 + 4);
}

// ---- The keyboard back where it was ------------------------------------------

struct frmBlocked : forms::Form {
    frmBlocked() : Form({ .name = "frmBlocked", .caption = "Output", .width = 6000, .height = 4500 }) { }
    forms::CommandButton& cmdFirst = add<forms::CommandButton>(
        { .name = "cmdFirst", .left = 120, .top = 120, .width = 1200, .height = 375, .caption = "First" });
    forms::CommandButton& cmdSecond = add<forms::CommandButton>(
        { .name = "cmdSecond", .left = 120, .top = 600, .width = 1200, .height = 375, .caption = "Second" });
};
struct frmOver : forms::Form {
    frmOver()
        : Form({ .name = "frmOver", .caption = "Over", .width = 4000, .height = 3000,
              .border_style = forms::vbFixedDialog })
    {
    }
    forms::CommandButton& cmdDone = add<forms::CommandButton>(
        { .name = "cmdDone", .left = 120, .top = 120, .width = 1200, .height = 375, .caption = "Done" });
};

class KeyboardReturn : public QtFixture {
protected:
    // The blocked window shown, the focus on its second button.
    frmBlocked& show_blocked()
    {
        auto& blocked = forms::instance<frmBlocked>();
        blocked.show();
        blocked.cmdSecond.set_focus();
        settle();
        return blocked;
    }
    QWidget* widget_of(const forms::Control& control) const
    {
        return m_driver->window_of(control.form())->view_of(control)->widget();
    }
    // Shows the window over modal and clicks its button once it is up.
    void show_over_and_click_done()
    {
        auto& over = forms::instance<frmOver>();
        QTimer::singleShot(0, [&over, this] {
            wait_until([&] { return QApplication::activeWindow() == m_driver->window_of(over); });
            QTest::mouseClick(widget_of(over.cmdDone), Qt::LeftButton);
        });
        over.show(forms::Modal::Yes);
    }
    static void answer_with(Qt::Key key)
    {
        when_modal([key](QWidget& box) { QTest::keyClick(&box, key); });
    }
};

// A box answered with Enter or Esc, a modal window closed, a box over a
// modal window that closes after it, the notice of a long print: once it
// is gone, the window it blocked has the keyboard, on the control that had
// the focus there. Left to the window system, no window has it.
TEST_F(KeyboardReturn, TheWindowABoxNoticeOrModalWindowBlockedHasTheKeyboardBack)
{
    QTemporaryDir folder;
    const QString page = folder.filePath(QStringLiteral("report.htm"));
    {
        // A report's table, long enough to be printed slice by slice with
        // its notice up.
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body><TABLE BORDER=\"0\"CELLPADDING=\"0\" CELLSPACING=\"0\" WIDTH=\"650\">");
        for (int record = 0; record < 2000; ++record)
            file.write(QStringLiteral("<TR><TD WIDTH =\"25%\" VALIGN='TOP' BGCOLOR=#FFFFFF><SPAN STYLE=\"Font-Size : "
                                      "7pt\"><FONT FACE=\"Arial, Helvetica\">EQUIPMENT ID</TD></FONT></SPAN><TD "
                                      "WIDTH =\"75%\" VALIGN='TOP' BGCOLOR=#FFFFFF><SPAN STYLE=\"Font-Size : 7pt\"><FONT "
                                      "FACE=\"Arial, Helvetica\"><b>EQ%1</b></TD></FONT></SPAN></TR>"
                                      "<TR><TD><HR></TD><TD><HR></TD></TR>")
                           .arg(record, 6, 10, QChar(u'0'))
                           .toUtf8());
        file.write("</TABLE></body></html>");
    }
    // The notice comes up once the print has lasted a moment: here at once,
    // whatever the time the print takes on this machine.
    bool notice_seen = false;
    QTimer notice_watch;
    QObject::connect(&notice_watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* notice = qobject_cast<QProgressDialog*>(widget); notice && !notice_seen) {
                notice->show();
                notice_seen = wait_until([notice] { return QApplication::activeWindow() == notice; });
            }
    });
    struct Path {
        const char* what;
        std::function<void(frmOver&)> done; // what the Done button of the modal window does
        std::function<void()> close;
    };
    const std::vector<Path> paths = {
        { "a box answered with Enter", {}, [] {
             answer_with(Qt::Key_Return);
             forms::MsgBox("Depreciation settings have been updated successfully.", forms::vbInformation, "Success");
         } },
        { "a box answered with Esc", {}, [] {
             answer_with(Qt::Key_Escape);
             forms::MsgBox("Depreciation settings have been updated successfully.", forms::vbInformation, "Success");
         } },
        { "a modal window closed", [](frmOver& over) { over.unload(); }, [this] { show_over_and_click_done(); } },
        { "a box over a modal window that closes after it",
            [](frmOver& over) {
                answer_with(Qt::Key_Return);
                forms::MsgBox("Administrative options updated.", forms::vbInformation, "Success");
                over.unload();
            },
            [this] { show_over_and_click_done(); } },
        { "the notice of a long print from a modal window that closes after it",
            [&](frmOver& over) {
                when_modal([&](QWidget& dialog) {
                    auto& print = static_cast<QPrintDialog&>(dialog);
                    print.printer()->setOutputFormat(QPrinter::PdfFormat);
                    print.printer()->setOutputFileName(folder.filePath(QStringLiteral("report.pdf")));
                    print.done(QDialog::Accepted); // the printer as set here, not as the dialog shows it
                });
                notice_watch.start(0);
                EXPECT_EQ(forms::driver().print_html(page.toStdString(), true).outcome,
                    forms::PrintResult::Outcome::Printed);
                notice_watch.stop();
                over.hide();
            },
            [this] { show_over_and_click_done(); } },
    };
    auto& blocked = show_blocked();
    for (const Path& path : paths) {
        SCOPED_TRACE(path.what);
        forms::instance<frmOver>().cmdDone.on_click = [&path] {
            if (path.done)
                path.done(forms::instance<frmOver>());
        };
        path.close();
        EXPECT_TRUE(wait_until([&] {
            return QApplication::activeWindow() == m_driver->window_of(blocked)
                && QApplication::focusWidget() == widget_of(blocked.cmdSecond);
        })) << "the keyboard is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        EXPECT_EQ(blocked.active_control(), &blocked.cmdSecond);
        if (forms::is_loaded<frmOver>())
            forms::instance<frmOver>().unload();
        settle();
    }
    EXPECT_TRUE(notice_seen) << "the long print showed its notice";
}

// Counts the windows of the program that are activated.
class ActivationCount : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow())
            ++count;
        return false;
    }
};

// Two copies of the program run on one display: the one the person does not
// work in asks for the keyboard for none of its windows when one of its
// modal windows closes from code (work done at a timer), nor when a window
// it shows over another goes: the other program keeps the keyboard.
TEST_F(KeyboardReturn, AProgramWithoutTheKeyboardAsksForItForNoWindow)
{
    auto& blocked = show_blocked();
    auto& over = forms::instance<frmOver>();
    ActivationCount activations;
    QTimer::singleShot(0, [&] {
        settle();
        QApplication::setActiveWindow(nullptr); // the person went to the other program
        settle();
        qApp->installEventFilter(&activations);
        over.unload(); // a timer's work
    });
    over.show(forms::Modal::Yes);
    auto& again = forms::instance<frmOver>(); // modeless now, and hidden again from code
    again.show();
    settle();
    QApplication::setActiveWindow(nullptr);
    settle();
    activations.count = 0;
    again.hide();
    settle();
    qApp->removeEventFilter(&activations);
    EXPECT_EQ(activations.count, 0);
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
    blocked.unload();
}

}
}
