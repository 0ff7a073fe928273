#include "QtTestSupport.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Form.h"
#include "platform/forms/FreedMemory.h"
#include "platform/forms/TreeView.h"
#include "platform/forms/Windows.h"
#include "qtview/ControlView.h"
#include "qtview/ModelCall.h"
#include "support/ResidentMemory.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace qtview::test {
namespace {

using keldor::testing::kOwnAllocator;
using keldor::testing::resident_kib;

class frmLargeTree : public forms::Form {
public:
    frmLargeTree()
        : Form({ .name = "frmLargeTree", .caption = "Large tree", .width = 6000, .height = 6000 })
    {
    }
    forms::TreeView& TV1 = add<forms::TreeView>({ .name = "TV1", .width = 5800, .height = 5500 });
};

// Counts its instances that are still there.
class frmCounted : public forms::Form {
public:
    frmCounted()
        : Form({ .name = "frmCounted", .caption = "Counted", .width = 3000, .height = 2000 })
    {
        ++live;
    }
    ~frmCounted() override { --live; }
    static inline int live = 0;
};

class frmOwner : public forms::Form {
public:
    frmOwner()
        : Form({ .name = "frmOwner", .caption = "Owner", .width = 4000, .height = 3000 })
    {
    }
};

// A window whose button runs long work that lets events run a step at a
// time, as a print's wait does.
class frmBusy : public forms::Form {
public:
    frmBusy()
        : Form({ .name = "frmBusy", .caption = "Busy", .width = 3000, .height = 2000 })
    {
    }
    forms::CommandButton& Command1 = add<forms::CommandButton>({ .name = "Command1", .width = 1200, .height = 400,
        .caption = "Work" });
};

class WindowMemoryTest : public QtFixture {
protected:
    static void let_closed_windows_go()
    {
        for (int i = 0; i < 3; ++i) {
            settle();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        settle();
    }
};

// A large window that closes gives its memory back to the system, even
// though the program allocated more while it was open (which the
// allocator's heap cannot shrink past by itself).
TEST_F(WindowMemoryTest, AClosedWindowGivesItsMemoryBack)
{
    if (!kOwnAllocator)
        GTEST_SKIP() << "the sanitizer's allocator keeps memory its own way";
    constexpr int kNodes = 300000;
    std::vector<std::unique_ptr<std::string>> keptOn;
    let_closed_windows_go();
    const long before = resident_kib();
    model_call([&] {
        auto& w = forms::instance<frmLargeTree>();
        for (int i = 0; i < kNodes; ++i) {
            w.TV1.add("K" + std::to_string(i), "Node " + std::to_string(i) + " of a large tree");
            if (i % 1000 == 0)
                keptOn.push_back(std::make_unique<std::string>(40, 'x'));
        }
        w.show();
    });
    settle();
    const long open = resident_kib();
    ASSERT_GT(open - before, 50 * 1024) << "the tree takes memory";

    model_call([] { forms::instance<frmLargeTree>().unload(); });
    let_closed_windows_go();
    ASSERT_FALSE(forms::is_loaded<frmLargeTree>());
    forms::wait_for_discarded(); // the nodes are freed apart from the windows
    EXPECT_LT(resident_kib() - before, (open - before) / 4)
        << "before " << before << " KiB, open " << open << " KiB";
}

// A window opened from a modal window and closed, again and again, goes
// each time: not only once the modal window closes, which could be after a
// session of such openings.
TEST_F(WindowMemoryTest, AWindowClosedOverAModalWindowGoesEachTime)
{
    std::vector<int> leftAfterClosing;
    QTimer::singleShot(0, [&] {
        for (int i = 0; i < 5; ++i) {
            model_call([] { forms::instance<frmCounted>().show(); });
            settle();
            model_call([] { forms::instance<frmCounted>().unload(); });
            let_closed_windows_go();
            leftAfterClosing.push_back(frmCounted::live);
        }
        model_call([] { forms::instance<frmOwner>().unload(); });
    });
    model_call([] { forms::instance<frmOwner>().show(forms::Modal::Yes); });
    EXPECT_EQ(leftAfterClosing, std::vector<int>(5, 0));
    let_closed_windows_go();
    EXPECT_EQ(frmCounted::live, 0);
}

// A window closed while one of its own handlers still runs and lets events
// run (Esc during a print's wait) stays until that handler has returned:
// Qt carries on with the handler's click on the window's button once it
// returns. Then it goes.
TEST_F(WindowMemoryTest, AWindowClosedUnderItsOwnRunningHandlerGoesOnceTheHandlerReturns)
{
    QPointer<QWidget> window;
    std::vector<bool> there_while_working;
    model_call([&] {
        auto& w = forms::instance<frmBusy>();
        w.Command1.on_click = [&] {
            for (int step = 0; step < 5; ++step) {
                forms::DoEvents();
                there_while_working.push_back(!window.isNull());
            }
        };
        w.show();
    });
    settle();
    frmBusy& w = forms::instance<frmBusy>();
    window = m_driver->window_of(w);
    QWidget* button = m_driver->window_of(w)->view_of(w.Command1)->widget();
    ASSERT_TRUE(window && button);
    // The window closes at the first step of the work.
    QTimer::singleShot(0, [] { model_call([] { forms::instance<frmBusy>().unload(); }); });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(there_while_working, std::vector<bool>(5, true));
    EXPECT_FALSE(forms::is_loaded<frmBusy>());
    let_closed_windows_go();
    EXPECT_TRUE(window.isNull()) << "the window went once its handler had returned";
    EXPECT_TRUE(m_errors.empty());
}

}
}
