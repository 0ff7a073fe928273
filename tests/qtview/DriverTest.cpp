#include "QtTestSupport.h"

#include "platform/forms/Clipboard.h"
#include "platform/forms/Screen.h"
#include "qtview/ControlView.h"
#include "qtview/FileDialogs.h"
#include "qtview/MessageBoxes.h"
#include "qtview/ModelCall.h"
#include "qtview/TitleRoom.h"
#include "qtview/WindowSystem.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QInputDialog>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace qtview::test {
namespace {

// ---- Windows --------------------------------------------------------------------

class frmHuge : public forms::Form {
public:
    frmHuge()
        : Form({ .name = "frmHuge", .caption = "Huge", .width = 90000, .height = 60000,
              .border_style = forms::vbFixedSingle, .start_up_position = 2 })
    {
    }
};

TEST_F(QtDriverTest, AWindowLargerThanTheScreenStartsWithItsTopLeftCornerOnIt)
{
    auto& form = forms::instance<frmHuge>();
    form.show();
    settle();
    FormWindow* window = m_driver->window_of(form);
    ASSERT_NE(window, nullptr);
    const QRect screen = window->screen()->availableGeometry();
    ASSERT_GT(window->frameGeometry().width(), screen.width()) << "the window should not fit";
    EXPECT_GE(window->frameGeometry().left(), screen.left());
    EXPECT_GE(window->frameGeometry().top(), screen.top());
    EXPECT_GE(form.left(), 0);
    EXPECT_GE(form.top(), 0);
    form.unload();
}

// ---- Message boxes and input boxes --------------------------------------------

TEST_F(QtDriverTest, AMessageBoxHasTheIconButtonsDefaultAndTitleAskedFor)
{
    struct Case {
        int style;
        QMessageBox::Icon icon;
        std::vector<QMessageBox::StandardButton> buttons;
        QMessageBox::StandardButton default_button;
    };
    const std::vector<Case> cases = {
        { forms::vbOKOnly, QMessageBox::NoIcon, { QMessageBox::Ok }, QMessageBox::Ok },
        { forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, QMessageBox::Question,
            { QMessageBox::Yes, QMessageBox::No }, QMessageBox::No },
        { forms::vbYesNoCancel + forms::vbExclamation + forms::vbDefaultButton3, QMessageBox::Warning,
            { QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel }, QMessageBox::Cancel },
        { forms::vbAbortRetryIgnore + forms::vbCritical, QMessageBox::Critical,
            { QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore }, QMessageBox::Abort },
        { forms::vbRetryCancel + forms::vbInformation + forms::vbDefaultButton2, QMessageBox::Information,
            { QMessageBox::Retry, QMessageBox::Cancel }, QMessageBox::Cancel },
    };
    for (const Case& c : cases) {
        MessageBox box({ "Delete <b>Pump 7</b>?", c.style, "Equipment" });
        QMessageBox& shown = box.box();
        EXPECT_EQ(shown.icon(), c.icon) << c.style;
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Equipment"));
        EXPECT_EQ(shown.text(), QStringLiteral("Delete <b>Pump 7</b>?"));
        EXPECT_EQ(shown.textFormat(), Qt::PlainText);
        std::set<int> buttons;
        for (QAbstractButton* button : shown.buttons())
            buttons.insert(shown.standardButton(button));
        EXPECT_EQ(buttons, std::set<int>(c.buttons.begin(), c.buttons.end())) << c.style;
        EXPECT_EQ(shown.standardButton(shown.defaultButton()), c.default_button) << c.style;
    }
}

TEST_F(QtDriverTest, TheButtonPressedIsTheAnswerAndEscAnswersCancel)
{
    when_modal([](QWidget& box) { static_cast<QMessageBox&>(box).button(QMessageBox::No)->click(); });
    EXPECT_EQ(forms::MsgBox("Save changes?", forms::vbYesNoCancel), forms::vbNo);

    when_modal([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(forms::MsgBox("Save changes?", forms::vbYesNoCancel), forms::vbCancel);

    when_modal([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Return); });
    EXPECT_EQ(forms::MsgBox("Retry?", forms::vbRetryCancel + forms::vbDefaultButton2), forms::vbCancel);
}

// A window manager decorates a box as its flags say: a title and a close
// button, and no minimise or maximise button that would do nothing.
TEST_F(QtDriverTest, BoxesOfferNeitherMinimiseNorMaximise)
{
    auto frame_of = [](QWidget& box) {
        const Qt::WindowFlags flags = box.windowFlags();
        return std::vector<bool> { flags.testFlag(Qt::CustomizeWindowHint), flags.testFlag(Qt::WindowTitleHint),
            flags.testFlag(Qt::WindowCloseButtonHint), flags.testFlag(Qt::WindowMinimizeButtonHint),
            flags.testFlag(Qt::WindowMaximizeButtonHint) };
    };
    const std::vector<bool> expected { true, true, true, false, false };
    std::vector<bool> message;
    when_modal([&](QWidget& box) {
        message = frame_of(box);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    forms::MsgBox("Saved.", forms::vbOKOnly);
    EXPECT_EQ(message, expected);

    std::vector<bool> input;
    when_modal([&](QWidget& dialog) {
        input = frame_of(dialog);
        static_cast<QDialog&>(dialog).reject();
    });
    forms::InputBox("New name:", "Rename Item", "Pump 7");
    EXPECT_EQ(input, expected);
}

// A window manager cuts a title that does not fit beside its title-bar
// buttons ("Ite…und"): a box is at least as wide as its title, measured in
// the bold title font, and the buttons' room beside it, whatever its text.
TEST_F(QtDriverTest, ABoxIsAsWideAsItsTitleNeeds)
{
    QFont title_font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    title_font.setBold(true);
    const QFontMetrics title(title_font);
    struct Case {
        std::string title;
        std::string text;
        bool input;
    };
    const Case cases[] {
        { "KD312 : Conversion Error", "Cannot modify template file.\r\n(5: Access denied)", false },
        { "KD336 : Object Creation Error", "Could not create an Excel object.\r\n(429: No class)", false },
        { "Item Not Found", "Item not found.", false },
        { "Calendar", "12/14/2025", false },
        { "Calendar", "Pick a date:", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + (c.input ? " (input box)" : ""));
        int width = 0;
        when_modal([&](QWidget& box) {
            width = box.width();
            static_cast<QDialog&>(box).reject();
        });
        if (c.input)
            forms::InputBox(c.text, c.title, "12/14/2025");
        else
            forms::MsgBox(c.text, forms::vbOKOnly | forms::vbCritical, c.title);
        EXPECT_GE(width, title.horizontalAdvance(QString::fromStdString(c.title)) + title_bar_buttons_room());
    }
}

TEST_F(QtDriverTest, AnInputBoxGivesTheTextEnteredOrNothingWhenCancelled)
{
    when_modal([](QWidget& dialog) {
        auto& input = static_cast<QInputDialog&>(dialog);
        EXPECT_EQ(input.labelText(), QStringLiteral("New name:"));
        EXPECT_EQ(input.windowTitle(), QStringLiteral("Rename Item"));
        EXPECT_EQ(input.textValue(), QStringLiteral("Pump 7"));
        input.setTextValue(QStringLiteral("Pump 8"));
        input.accept();
    });
    EXPECT_EQ(forms::InputBox("New name:", "Rename Item", "Pump 7"), "Pump 8");

    when_modal([](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
    EXPECT_EQ(forms::InputBox("New name:", "Rename Item", "Pump 7"), "");
}

// ---- File and colour dialogs ----------------------------------------------------

std::set<QString> listed_files(QFileDialog& dialog)
{
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    std::set<QString> names;
    if (!list)
        return names;
    QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row)
        names.insert(list->model()->index(row, 0, root).data().toString());
    return names;
}

TEST_F(QtDriverTest, APresetPatternNarrowsTheListAndACancelKeepsThePreset)
{
    QTemporaryDir folder;
    for (const char* name : { "gEInfo.mdb", "OLD.MDB", "notes.txt" }) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    auto& form = forms::instance<gallery::frmGallery>();
    form.dlgFile.set_file_name("*.MDB");
    form.dlgFile.set_init_dir(folder.path().toStdString());
    form.dlgFile.set_filter("Text files (*.txt)|*.txt|All files (*.*)|*.*");
    form.dlgFile.set_dialog_title("Restore from");

    std::set<QString> listed;
    QString title;
    when_modal([&](QWidget& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        title = files.windowTitle();
        wait_until([&] { return listed_files(files).size() >= 2; });
        settle();
        listed = listed_files(files);
        files.reject();
    });
    form.dlgFile.show_open();
    EXPECT_EQ(title, QStringLiteral("Restore from"));
    EXPECT_EQ(listed, (std::set<QString> { QStringLiteral("gEInfo.mdb"), QStringLiteral("OLD.MDB") }));
    EXPECT_EQ(form.dlgFile.file_name(), "*.MDB");
}

TEST_F(QtDriverTest, TheFileChosenBecomesTheFileName)
{
    QTemporaryDir folder;
    QString chosen = folder.filePath(QStringLiteral("export.txt"));
    auto& form = forms::instance<gallery::frmGallery>();
    form.dlgFile.set_init_dir(folder.path().toStdString());
    form.dlgFile.set_filter("Text files (*.txt)|*.txt");
    when_modal([&](QWidget& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(files.selectedNameFilter(), QStringLiteral("Text files (*.txt)"));
        files.selectFile(chosen);
        QMetaObject::invokeMethod(&files, "accept");
    });
    form.dlgFile.show_save();
    EXPECT_EQ(form.dlgFile.file_name(), chosen.toStdString());
}

// A name to save under is offered as typed: beside a file whose name
// differs only in case, accepting it names the new file, not that one.
TEST_F(QtDriverTest, ASaveDialogOffersTheNameAsTypedNotItsNamesakeInAnotherCase)
{
    QTemporaryDir folder;
    QFile namesake(folder.filePath(QStringLiteral("OUT.TXT")));
    ASSERT_TRUE(namesake.open(QIODevice::WriteOnly));
    namesake.close();
    const std::string typed = folder.filePath(QStringLiteral("Out.txt")).toStdString();
    auto& form = forms::instance<gallery::frmGallery>();
    form.dlgFile.set_init_dir(folder.path().toStdString());
    form.dlgFile.set_filter("Text files (*.txt)|*.txt");
    form.dlgFile.set_file_name(typed);
    when_modal([&](QWidget& dialog) { QMetaObject::invokeMethod(&dialog, "accept"); });
    form.dlgFile.show_save();
    EXPECT_EQ(form.dlgFile.file_name(), typed);
}

TEST_F(QtDriverTest, FiltersAreReadAsDescriptionAndPatternPairs)
{
    EXPECT_EQ(name_filters("Access databases (*.mdb)|*.mdb|All files (*.*)|*.*"),
        (QStringList { QStringLiteral("Access databases (*.mdb)"), QStringLiteral("All files (*)") }));
    EXPECT_EQ(name_filters("Pictures|*.bmp;*.jpg;*.gif"), QStringList { QStringLiteral("Pictures (*.bmp *.jpg *.gif)") });
    EXPECT_EQ(name_filters("Delimited text"), QStringList { QStringLiteral("Delimited text (*)") });
    EXPECT_TRUE(name_filters("").isEmpty());
}

TEST_F(QtDriverTest, TheColourDialogStartsAtTheColourAndGivesTheOneChosen)
{
    auto& form = forms::instance<gallery::frmGallery>();
    form.dlgFile.set_color(forms::rgb(0, 0, 128));
    when_modal([](QWidget& dialog) {
        auto& colours = static_cast<QColorDialog&>(dialog);
        EXPECT_EQ(colours.currentColor(), QColor(0, 0, 128));
        colours.setCurrentColor(QColor(10, 20, 30));
        colours.accept();
    });
    form.dlgFile.show_color();
    EXPECT_EQ(form.dlgFile.color(), forms::rgb(10, 20, 30));
}

// ---- Timers, DoEvents, modal windows ---------------------------------------------

TEST_F(QtDriverTest, ATimerNeverFiresIntoItsOwnHandlerWhileABoxIsOpen)
{
    auto& form = forms::instance<gallery::frmGallery>();
    int entered = 0;
    int running = 0;
    int deepest = 0;
    form.tmrTick.set_interval(10);
    form.tmrTick.on_timer = [&] {
        ++entered;
        deepest = std::max(deepest, ++running);
        if (entered == 1) {
            // The box stays up for several intervals.
            QTimer::singleShot(150, [] {
                if (QWidget* box = QApplication::activeModalWidget())
                    static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
            });
            forms::MsgBox("Checking the site...");
        }
        if (entered == 3)
            form.tmrTick.set_enabled(false);
        --running;
    };
    form.tmrTick.set_enabled(true);
    EXPECT_TRUE(wait_until([&] { return entered == 3; }));
    EXPECT_EQ(deepest, 1);
    EXPECT_FALSE(form.tmrTick.armed());
}

TEST_F(QtDriverTest, DoEventsRunsWaitingEventsButNotTheRunningTimerAgain)
{
    auto& form = forms::instance<gallery::frmGallery>();
    int entered = 0;
    int running = 0;
    int deepest = 0;
    bool posted_ran = false;
    form.tmrTick.set_interval(5);
    form.tmrTick.on_timer = [&] {
        ++entered;
        deepest = std::max(deepest, ++running);
        QTimer::singleShot(0, [&] { posted_ran = true; });
        // Several intervals pass inside DoEvents while the timer stays armed.
        for (int i = 0; i < 20; ++i) {
            forms::DoEvents();
            QTest::qSleep(2);
        }
        --running;
        form.tmrTick.set_enabled(false);
    };
    form.tmrTick.set_enabled(true);
    EXPECT_TRUE(wait_until([&] { return entered >= 1 && running == 0; }));
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(deepest, 1);
    EXPECT_TRUE(posted_ran);
}

TEST_F(QtDriverTest, EventsRunWhileBusyDropTheUsersClicksAndKeysButRunTheRest)
{
    auto& form = forms::instance<gallery::frmGallery>();
    form.show();
    int clicks = 0;
    form.cmdOK.on_click = [&] { ++clicks; };
    form.cmdOK.set_focus();
    settle();
    QWidget* button = m_driver->window_of(form)->view_of(form.cmdOK)->widget();
    const auto click_and_press_space = [button] {
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Space);
    };

    bool timer_ran = false;
    QTimer::singleShot(0, [&] {
        click_and_press_space();
        timer_ran = true;
    });
    forms::DoEventsWhileBusy();
    EXPECT_TRUE(timer_ran);
    EXPECT_EQ(clicks, 0);

    // Afterwards the same input acts as ever.
    QTimer::singleShot(0, click_and_press_space);
    forms::DoEvents();
    EXPECT_EQ(clicks, 2);
}

TEST_F(QtDriverTest, AModalShowReturnsWhenTheWindowHides)
{
    struct frmAsk : forms::Form {
        frmAsk() : Form({ .name = "frmAsk", .caption = "Ask" }) { }
        forms::CommandButton& cmdOK = add<forms::CommandButton>({ .name = "cmdOK", .left = 120, .top = 120,
            .width = 1200, .height = 375, .caption = "OK" });
    };
    auto& ask = forms::instance<frmAsk>();
    bool modal_while_shown = false;
    ask.cmdOK.on_click = [&] {
        modal_while_shown = m_driver->window_of(ask)->isModal();
        ask.hide();
    };
    QTimer::singleShot(50, [&] { QTest::mouseClick(m_driver->window_of(ask)->view_of(ask.cmdOK)->widget(), Qt::LeftButton); });
    ask.show(forms::Modal::Yes);
    EXPECT_TRUE(modal_while_shown);
    EXPECT_FALSE(ask.visible());
    EXPECT_FALSE(m_driver->window_of(ask)->isVisible());

    // Unloading ends a modal show too.
    QTimer::singleShot(50, [&] { ask.unload(); });
    ask.show(forms::Modal::Yes);
    EXPECT_FALSE(forms::is_loaded<frmAsk>());
}

TEST_F(QtDriverTest, TopMostWindowsStayOnTop)
{
    auto& form = forms::instance<gallery::frmGallery>();
    form.show();
    form.set_top_most(true);
    EXPECT_TRUE(m_driver->window_of(form)->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(m_driver->window_of(form)->isVisible());
    form.set_top_most(false);
    EXPECT_FALSE(m_driver->window_of(form)->windowFlags() & Qt::WindowStaysOnTopHint);
}

// Counts the times a window is hidden (a window manager may never map again
// a window hidden and shown while it is still taking it on) and notes whether
// it was on top when it was first shown.
class ShowingWatch : public QObject {
public:
    explicit ShowingWatch(QWidget& window)
        : m_window(window)
    {
        window.installEventFilter(this);
    }
    int hides = 0;
    int shows = 0;
    bool shown_on_top = false; // at the first showing

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        if (event->type() == QEvent::Show && shows++ == 0)
            shown_on_top = m_window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        return false;
    }

private:
    QWidget& m_window;
};

bool stays_on_top(const QWidget& window)
{
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)
        && window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

TEST_F(QtDriverTest, TurningTopMostOnAndOffNeverHidesAShownWindow)
{
    auto& form = forms::instance<gallery::frmGallery>();
    form.show(); // brought to the front as the views do: on at once, then off
    FormWindow* window = m_driver->window_of(form);
    ShowingWatch watch(*window);
    form.set_top_most(true);
    EXPECT_TRUE(stays_on_top(*window));
    form.set_top_most(false);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    form.set_top_most(true);
    settle();
    EXPECT_EQ(watch.hides, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(stays_on_top(*window));
    form.unload();
}

TEST_F(QtDriverTest, AWindowMadeTopMostWhileHiddenIsShownOnTopWithoutBeingHiddenAgain)
{
    auto& form = forms::instance<gallery::frmGallery>();
    form.show();
    form.hide();
    FormWindow* window = m_driver->window_of(form);
    form.set_top_most(true);
    ShowingWatch watch(*window);
    form.show();
    settle();
    EXPECT_TRUE(watch.shown_on_top);
    EXPECT_EQ(watch.hides, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(stays_on_top(*window));
    form.unload();
}

// ---- Modal windows out of reach ------------------------------------------------

struct frmOwner : forms::Form {
    frmOwner() : Form({ .name = "frmOwner", .caption = "Owner", .width = 6000, .height = 4500 }) { }
};
// A modal window whose title bar offers minimise, as a window manager may
// minimise any window.
struct frmMinimisable : forms::Form {
    frmMinimisable()
        : Form({ .name = "frmMinimisable", .caption = "Minimisable", .width = 4000, .height = 3000,
              .border_style = forms::vbFixedSingle, .min_button = true })
    {
    }
};
struct frmPrompt : forms::Form {
    frmPrompt()
        : Form({ .name = "frmPrompt", .caption = "Prompt", .width = 4000, .height = 3000,
              .border_style = forms::vbFixedDialog, .control_box = false })
    {
    }
};

// A window system that has some windows unmapped, held by the window
// manager or not.
class UnmappingWindowSystem : public WindowSystem {
public:
    std::set<const QWindow*> unmapped;
    bool held = false;
    // How often each window was asked about: at least once a check while it is shown.
    mutable std::map<const QWindow*, int> asked;
    bool exposed(const QWindow& window) const override
    {
        ++asked[&window];
        return !unmapped.contains(&window) && window.isExposed();
    }
    bool held_by_window_manager(const QWindow& window) const override { return unmapped.contains(&window) && held; }
};

// Minimised while its loop runs, a modal window comes back as soon as a
// window it blocks is in sight: at once while its owner is shown, and, when
// its owner went too, once the person activates the owner again.
TEST_F(QtDriverTest, AMinimisedModalWindowComesBackOnceAWindowItBlocksIsInSight)
{
    auto& owner = forms::instance<frmOwner>();
    owner.show();
    auto& modal = forms::instance<frmMinimisable>();
    std::vector<std::string> seen;
    QTimer::singleShot(50, [&] {
        FormWindow* window = m_driver->window_of(modal);
        FormWindow* under = m_driver->window_of(owner);
        auto comes_back = [&] {
            return wait_until([&] { return window->isMinimized(); })
                && wait_until([&] { return !window->isMinimized(); });
        };
        window->windowHandle()->showMinimized(); // the window manager minimises it
        seen.push_back(comes_back() ? "back" : "left minimised");
        under->windowHandle()->showMinimized();
        window->windowHandle()->showMinimized();
        QTest::qWait(700);
        seen.push_back(window->isMinimized() ? "minimised with its owner" : "back without its owner");
        under->windowHandle()->showNormal(); // the person activates the owner
        seen.push_back(wait_until([&] { return !window->isMinimized(); }) ? "back with its owner" : "left minimised");
        modal.hide();
    });
    modal.show(forms::Modal::Yes);
    EXPECT_EQ(seen, (std::vector<std::string> { "back", "minimised with its owner", "back with its owner" }));
    EXPECT_EQ(modal.window_state(), forms::vbNormal);
    modal.unload();
    owner.unload();
}

// A modal window the window manager unmapped because its workspace is not
// shown stays there, with the window it blocks, until that window is in
// sight without it; one it never mapped, or withdrew, is shown again.
TEST_F(QtDriverTest, AModalWindowOnAWorkspaceNotShownStaysThereWhileALostOneIsShownAgain)
{
    struct Case {
        const char* what;
        bool held;
        bool owner_unmapped;
        bool shown_again;
    };
    const std::vector<Case> cases = {
        { "withdrawn", false, true, true },
        { "on a workspace not shown, with its owner", true, true, false },
        { "on a workspace not shown, its owner moved to the one shown", true, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto system = std::make_unique<UnmappingWindowSystem>();
        UnmappingWindowSystem& unmapping = *system;
        unmapping.held = c.held;
        m_driver->set_window_system(std::move(system));
        auto& owner = forms::instance<frmOwner>();
        owner.show();
        auto& modal = forms::instance<frmPrompt>();
        int hides = -1;
        QTimer::singleShot(50, [&] {
            FormWindow* window = m_driver->window_of(modal);
            ShowingWatch watch(*window);
            unmapping.unmapped.insert(window->windowHandle());
            if (c.owner_unmapped)
                unmapping.unmapped.insert(m_driver->window_of(owner)->windowHandle());
            // Several checks of the modal windows, more than a window must
            // stay out of sight to be shown again.
            const QWindow* handle = window->windowHandle();
            const int asked_before = unmapping.asked[handle];
            EXPECT_TRUE(wait_until([&] { return unmapping.asked[handle] >= asked_before + 6; }));
            hides = watch.hides;
            unmapping.unmapped.clear();
            modal.hide();
        });
        modal.show(forms::Modal::Yes);
        EXPECT_EQ(hides > 0, c.shown_again) << hides << " times hidden to be shown again";
        modal.unload();
        owner.unload();
    }
}

// ---- Boxes within reach ----------------------------------------------------------

struct frmSecond : forms::Form {
    frmSecond() : Form({ .name = "frmSecond", .caption = "Second", .width = 4000, .height = 3000 }) { }
};
// A notice without a border, as the wait window shown over the main window.
struct frmNotice : forms::Form {
    frmNotice()
        : Form({ .name = "frmNotice", .width = 3000, .height = 600, .border_style = forms::vbBSNone })
    {
    }
};

// A box belongs to the window the person sees, never to none (the window
// manager would hang it on the program's hidden leader window, and neither
// bring it back nor minimise it with the windows it blocks): the model's
// active window, else the one the window system has active (as between a
// box closing and the window manager activating the window under it), a
// window with a title bar before a bare notice.
TEST_F(QtDriverTest, ABoxBelongsToTheWindowInSight)
{
    auto& first = forms::instance<frmOwner>();
    first.show();
    auto& second = forms::instance<frmSecond>();
    second.show();
    settle();
    struct Case {
        const char* what;
        std::function<void()> before;
        const forms::Form* owner;
    };
    const std::vector<Case> cases = {
        { "no window active", [] { QApplication::setActiveWindow(nullptr); }, &second },
        { "the first window active", [&] { QApplication::setActiveWindow(m_driver->window_of(first)); }, &first },
        { "the model's active window hidden, none active",
            [&] {
                first.hide();
                QApplication::setActiveWindow(nullptr);
            },
            &second },
        { "a bare notice shown over it, active",
            [&] {
                forms::instance<frmNotice>().show();
                QApplication::setActiveWindow(m_driver->window_of(forms::instance<frmNotice>()));
            },
            &second },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        QWidget* owner = nullptr;
        when_modal([&](QWidget& box) {
            owner = box.parentWidget();
            static_cast<QDialog&>(box).reject();
        });
        forms::MsgBox("Item not found.", forms::vbOKOnly, "Item Not Found");
        EXPECT_EQ(owner, m_driver->window_of(*c.owner));
    }
}

// Notes whether a window left the normal state, however briefly.
class StateWatch : public QObject {
public:
    explicit StateWatch(QWidget& window)
        : m_window(window)
    {
        window.installEventFilter(this);
    }
    bool left_normal = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && m_window.windowState() != Qt::WindowNoState)
            left_normal = true;
        return false;
    }

private:
    QWidget& m_window;
};

// A window manager may minimise, maximise or show full screen any box,
// whatever its title bar offers: the box goes back at once, in front, and
// its keys still answer it.
TEST_F(QtDriverTest, ABoxRefusesTheStatesAWindowManagerGivesIt)
{
    auto& owner = forms::instance<frmOwner>();
    owner.show();
    auto& dialogs = forms::instance<gallery::frmGallery>().dlgFile;
    struct State {
        const char* what;
        void (QWindow::*give)();
    };
    const std::vector<State> states = {
        { "minimised", &QWindow::showMinimized },
        { "maximised", &QWindow::showMaximized },
        { "full screen", &QWindow::showFullScreen },
    };
    // Each box, cancelled with Esc.
    struct Box {
        const char* what;
        std::function<void()> run;
    };
    const std::vector<Box> boxes = {
        { "message box", [] { EXPECT_EQ(forms::MsgBox("Save changes?", forms::vbYesNoCancel), forms::vbCancel); } },
        { "input box", [] { EXPECT_EQ(forms::InputBox("New name:", "Rename Item", "Pump 7"), ""); } },
        { "file dialog", [&] { dialogs.show_open(); } },
        { "colour dialog", [&] { dialogs.show_color(); } },
    };
    for (const State& state : states) {
        for (const Box& kind : boxes) {
            SCOPED_TRACE(std::string(kind.what) + " " + state.what);
            bool given = false;
            bool refused = false;
            when_modal([&](QWidget& box) {
                const QSize size = box.size();
                StateWatch watch(box);
                (box.windowHandle()->*state.give)();
                given = wait_until([&] { return watch.left_normal; });
                refused = wait_until([&] {
                    return box.windowState() == Qt::WindowNoState && box.windowHandle()->windowStates() == Qt::WindowNoState
                        && QApplication::activeWindow() == &box && box.size() == size;
                });
                QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
            });
            kind.run();
            EXPECT_TRUE(given);
            EXPECT_TRUE(refused);
        }
    }
    EXPECT_EQ(owner.window_state(), forms::vbNormal);
}

// A box has the keyboard focus on its default button, and takes it back
// when a window it blocks is activated (clicked, or given the focus late
// by the window manager, as at start-up): the keys the person presses reach
// the box, not the window that ignores them.
TEST_F(QtDriverTest, ABoxTakesTheFocusBackFromAWindowItBlocks)
{
    auto& owner = forms::instance<frmOwner>();
    owner.show();
    settle();
    FormWindow* blocked = m_driver->window_of(owner);
    bool focused_first = false;
    bool focused_again = false;
    when_modal([&](QWidget& shown) {
        auto& box = static_cast<QMessageBox&>(shown);
        const auto on_default = [&] {
            return QApplication::activeWindow() == &box && QApplication::focusWidget() == box.defaultButton();
        };
        focused_first = wait_until(on_default);
        blocked->windowHandle()->requestActivate();
        QTest::qWait(50);
        focused_again = wait_until(on_default);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        // A key lost on the blocked window leaves the box up: answered otherwise.
        QTimer::singleShot(200, &box, [&box] { box.button(QMessageBox::Yes)->click(); });
    });
    EXPECT_EQ(forms::MsgBox("Delete Pump 7?", forms::vbYesNo + forms::vbDefaultButton2, "Confirm"), forms::vbNo);
    EXPECT_TRUE(focused_first);
    EXPECT_TRUE(focused_again);
}

// A window system that notes each window it is told to keep above another.
class OwnerRecordingWindowSystem : public UnmappingWindowSystem {
public:
    std::vector<std::pair<const QWindow*, const QWindow*>> kept_above;
    void keep_above(const QWindow& window, const QWindow& owner) override { kept_above.emplace_back(&window, &owner); }
};

// A modal window belongs to the window it blocks, and a box to the innermost
// modal window, whatever the program does meanwhile: here the main window's
// listing is refreshed under two modal windows and the focus set in it,
// which makes it the model's active window. The window manager keeps each
// window above the one it blocks, so neither a click on the main window nor
// the window manager raising it brings it over them; it is told again when
// a window is shown again, as Qt takes it back from a window that is no
// dialog. Shown modeless later, a window belongs to none.
TEST_F(QtDriverTest, ModalWindowsAndTheirBoxesBelongToTheWindowsTheyBlock)
{
    auto system = std::make_unique<OwnerRecordingWindowSystem>();
    OwnerRecordingWindowSystem& recording = *system;
    m_driver->set_window_system(std::move(system));
    auto& main = forms::instance<gallery::frmGallery>();
    main.show();
    auto& outer = forms::instance<frmPrompt>(); // a dialog's border
    auto& inner = forms::instance<frmMinimisable>(); // a window's border
    const auto handle = [&](const forms::Form& form) { return m_driver->window_of(form)->windowHandle(); };
    const auto told = [&](const forms::Form& form, const forms::Form& owner) {
        return std::count(recording.kept_above.begin(), recording.kept_above.end(),
            std::pair<const QWindow*, const QWindow*>(handle(form), handle(owner)));
    };
    const QWindow* outer_owner = nullptr;
    const QWindow* inner_owner = nullptr;
    const QWidget* box_owner = nullptr;
    bool made_active = false;
    bool focus_back = false;
    bool told_again = false;
    QTimer::singleShot(50, [&] {
        QTimer::singleShot(50, [&] {
            outer_owner = handle(outer)->transientParent();
            inner_owner = handle(inner)->transientParent();
            main.lstItems.clear();
            main.lstItems.add_item("Pump 8");
            main.lstItems.set_list_index(0, forms::FireEvents::Yes);
            main.lstItems.set_focus();
            made_active = forms::active_form() == &main;
            handle(main)->requestActivate(); // the person clicks the main window
            focus_back = wait_until([&] { return QGuiApplication::focusWindow() == handle(inner); });
            when_modal([&](QWidget& box) {
                box_owner = box.parentWidget();
                static_cast<QDialog&>(box).reject();
            });
            forms::MsgBox("After reviewing the import details...", forms::vbInformation, "Notice");
            const auto before = told(inner, outer);
            recording.unmapped.insert(handle(inner)); // withdrawn: the keeper shows it again
            told_again = wait_until([&] { return told(inner, outer) > before; });
            recording.unmapped.clear();
            inner.hide();
        });
        inner.show(forms::Modal::Yes);
        outer.hide();
    });
    outer.show(forms::Modal::Yes);
    EXPECT_EQ(outer_owner, handle(main));
    EXPECT_EQ(inner_owner, handle(outer));
    EXPECT_EQ(box_owner, m_driver->window_of(inner));
    EXPECT_TRUE(made_active) << "the program should have made the main window the model's active window";
    EXPECT_TRUE(focus_back);
    EXPECT_GE(told(outer, main), 1);
    EXPECT_TRUE(told_again);
    outer.show();
    EXPECT_EQ(handle(outer)->transientParent(), nullptr);
    outer.unload();
    inner.unload();
}

// The window a box belongs to may unload while the box is up (a timer's
// work): the box stays and answers, and the window goes after it.
TEST_F(QtDriverTest, AWindowUnloadedUnderItsBoxGoesAfterTheBox)
{
    auto& owner = forms::instance<frmOwner>();
    owner.show();
    settle();
    QPointer<FormWindow> window = m_driver->window_of(owner);
    bool box_stayed = false;
    when_modal([&](QWidget& box) {
        owner.unload();
        settle();
        box_stayed = box.isVisible();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_EQ(forms::MsgBox("Checking the site...", forms::vbOKOnly), forms::vbOK);
    EXPECT_TRUE(box_stayed);
    settle();
    EXPECT_TRUE(window.isNull());
}

TEST_F(QtDriverTest, APopupMenuRunsTheClickOfTheEntryChosen)
{
    auto& form = forms::instance<gallery::frmGallery>();
    form.show();
    int copies = 0;
    form.mnuCopy.on_click = [&] { ++copies; };
    QTimer::singleShot(50, [] {
        auto* menu = static_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        menu->actions().front()->trigger();
        menu->close();
    });
    form.popup_menu(form.mnuPopup);
    EXPECT_EQ(copies, 1);
}

// ---- Clipboard, screen, the end --------------------------------------------------

TEST_F(QtDriverTest, TheClipboardHoldsTextAndPictures)
{
    forms::Clipboard::set_text("Pump 7\tPlant room");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Pump 7\tPlant room"));
    EXPECT_EQ(forms::Clipboard::get_text(), "Pump 7\tPlant room");
    // Kept in UTF-8, read back by other programs as text.
    forms::Clipboard::set_text("Pompe \xc3\xa0 eau \xe2\x84\xa2\r\n  Salle \xc2\xb1");
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("Pompe \xc3\xa0 eau \xe2\x84\xa2\r\n  Salle \xc2\xb1"));
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasText());
    EXPECT_EQ(forms::Clipboard::get_text(), "Pompe \xc3\xa0 eau \xe2\x84\xa2\r\n  Salle \xc2\xb1");
    EXPECT_TRUE(forms::Clipboard::holds_text("Pompe \xc3\xa0 eau \xe2\x84\xa2\r\n  Salle \xc2\xb1"));
    EXPECT_FALSE(forms::Clipboard::holds_text("Pompe \xc3\xa0 eau \xe2\x84\xa2\r\n  Salle"));
    EXPECT_TRUE(forms::Clipboard::set_data(forms::load_picture(gallery::photo_path())));
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(48, 36));
    EXPECT_FALSE(forms::Clipboard::set_data(forms::Picture("/no/such/picture.png", 10, 10)));
    forms::Clipboard::clear();
    EXPECT_EQ(forms::Clipboard::get_text(), "");
}

TEST_F(QtDriverTest, TheScreenIsMeasuredInTwipsAtItsDotsPerInch)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    int twips_per_pixel = static_cast<int>(std::lround(1440.0 / screen->logicalDotsPerInchX()));
    EXPECT_EQ(forms::screen().twips_per_pixel_x(), twips_per_pixel);
    EXPECT_EQ(forms::screen().width(), static_cast<float>(screen->geometry().width() * twips_per_pixel));
    EXPECT_EQ(forms::screen().height(), static_cast<float>(screen->geometry().height() * forms::screen().twips_per_pixel_y()));
}

TEST_F(QtDriverTest, TheScreensPointerShowsOverEveryWindow)
{
    forms::screen().set_mouse_pointer(forms::vbHourglass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    forms::screen().set_mouse_pointer(forms::vbDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtDriverTest, NowIsTheLocalTimeAsDaysSinceTheEpochOfDates)
{
    double now = m_driver->now();
    QDateTime back = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(static_cast<qint64>(now * 86400000.0));
    EXPECT_LT(std::abs(back.msecsTo(QDateTime::currentDateTime())), 2000);
}

// The box of an error nobody handled is a box of the program: it belongs to
// the window in sight and offers no state; the program ends once it is read.
TEST_F(QtDriverTest, TheBoxOfAnUnforeseenErrorIsABoxOfTheProgram)
{
    auto& form = forms::instance<gallery::frmGallery>();
    form.show();
    settle();
    set_error_reporter({});
    form.cmdOK.on_click = [&] { form.lstItems.set_list_index(99, forms::FireEvents::Yes); };
    QString text;
    QWidget* owner = nullptr;
    Qt::WindowFlags flags;
    when_modal([&](QWidget& box) {
        text = static_cast<QMessageBox&>(box).text();
        owner = box.parentWidget();
        flags = box.windowFlags();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    QTest::mouseClick(m_driver->window_of(form)->view_of(form.cmdOK)->widget(), Qt::LeftButton);
    EXPECT_EQ(text, QStringLiteral("Run-time error '380':\n\nInvalid property value"));
    EXPECT_EQ(owner, m_driver->window_of(form));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(m_driver->ended());
}

TEST_F(QtDriverTest, EndingTheProgramClosesEverythingAndStopsFurtherEvents)
{
    auto& form = forms::instance<gallery::frmGallery>();
    form.show();
    bool after_end = false;
    form.cmdCancel.on_click = [&] {
        forms::end_program();
        after_end = true;
    };
    QTest::mouseClick(m_driver->window_of(form)->view_of(form.cmdCancel)->widget(), Qt::LeftButton);
    EXPECT_TRUE(m_driver->ended());
    EXPECT_FALSE(after_end);
    EXPECT_FALSE(m_driver->window_of(form)->isVisible());
    EXPECT_FALSE(model_call([] { }));
}

TEST_F(QtDriverTest, AnErrorNoHandlerCaughtIsReportedAsARunTimeError)
{
    auto& form = forms::instance<gallery::frmGallery>();
    form.show();
    form.cmdOK.on_click = [&] { form.lstItems.set_list_index(99, forms::FireEvents::Yes); };
    QTest::mouseClick(m_driver->window_of(form)->view_of(form.cmdOK)->widget(), Qt::LeftButton);
    EXPECT_EQ(m_errors, std::vector<std::string> { "Run-time error '380':\n\nInvalid property value" });
}

}
}
