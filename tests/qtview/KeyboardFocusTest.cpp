// What a person with a keyboard sees and does in the rendered gallery: Tab
// goes round every control that takes the focus, and each shows the focus
// where it lands (a list with no chosen row too), at 96 and at 120 dots per
// inch; Alt+Down, Alt+Up and F4 open a combo box's list, where the arrows
// and Enter choose.

#include "Gallery.h"
#include "QtTestSupport.h"
#include "support/TabWalk.h"

#include "platform/forms/Screen.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include <set>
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
}

}
}
