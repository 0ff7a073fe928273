#include "qtview/FormWindow.h"

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"
#include "platform/forms/Windows.h"
#include "qtview/ControlView.h"
#include "qtview/Convert.h"
#include "qtview/KeyCodes.h"
#include "qtview/MenuBar.h"
#include "qtview/ModelCall.h"
#include "qtview/TitleRoom.h"
#include "qtview/ViewFactory.h"
#include "qtview/WindowStates.h"

#include <QCloseEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace qtview {

namespace {

// Graphical controls lie under the windowed ones, shapes lowest, so that a
// label shows on the band of colour drawn behind it.
int layer_of(forms::ControlKind kind)
{
    switch (kind) {
    case forms::ControlKind::Shape: return 0;
    case forms::ControlKind::Line: return 1;
    case forms::ControlKind::Image: return 2;
    case forms::ControlKind::Label: return 3;
    default: return 4;
    }
}

struct Guard {
    explicit Guard(int& count) : m_count(count) { ++m_count; }
    ~Guard() { --m_count; }
    int& m_count;
};

bool has_fixed_border(const forms::Form& form)
{
    const int border = form.border_style();
    return border == forms::vbFixedSingle || border == forms::vbFixedDialog || border == forms::vbFixedToolWindow;
}

bool is_character_key(int key_code)
{
    switch (key_code) {
    case forms::vbKeyReturn:
    case forms::vbKeyEscape:
    case forms::vbKeyBack:
    case forms::vbKeyTab:
        return false;
    default:
        return true;
    }
}

}

FormWindow::FormWindow(forms::Form& form)
    : m_form(&form)
    , m_menu_bar(new QMenuBar(this))
    , m_menus(new MenuBar(form, *m_menu_bar))
    , m_client(new QWidget(this))
{
    setObjectName(qstr(form.name()));
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setAutoFillBackground(true);
    m_client->setFocusPolicy(Qt::NoFocus);
    m_edge_hold.setSingleShot(true);
    m_edge_hold.setInterval(500);
    QObject::connect(&m_edge_hold, &QTimer::timeout, this, [this] { free_size(); });
    m_restore_check.setSingleShot(true);
    m_restore_check.setInterval(300);
    QObject::connect(&m_restore_check, &QTimer::timeout, this, [this] { give_back_restored_size(); });
    m_refusal_hold.setSingleShot(true);
    m_refusal_hold.setInterval(300);
    QObject::connect(&m_refusal_hold, &QTimer::timeout, this, [this] { end_refusal(); });
    Guard guard(m_mirroring);
    apply_window_flags();
    for (forms::Control* control : form.controls())
        add_view(*control);
    stack_views();
    for (ControlView* view : m_views)
        view->sync_all();
    m_menus->rebuild();
    apply_caption_and_icon();
    apply_colors();
    apply_pointer();
    apply_geometry();
    form.add_observer(*this);
}

FormWindow::~FormWindow()
{
    if (!m_detached)
        m_form->remove_observer(*this);
    // Contained controls were made after their containers: going backwards
    // removes every widget before the one that holds it.
    for (auto it = m_views.rbegin(); it != m_views.rend(); ++it)
        delete *it;
}

void FormWindow::add_view(forms::Control& control)
{
    ControlView* view = make_view(*this, control);
    if (!view)
        return;
    m_views.push_back(view);
    m_by_control[&control] = view;
    if (view->widget())
        m_by_widget[view->widget()] = view;
}

void FormWindow::stack_views()
{
    std::vector<ControlView*> order(m_views);
    std::stable_sort(order.begin(), order.end(), [](ControlView* a, ControlView* b) {
        return layer_of(a->control().kind()) < layer_of(b->control().kind());
    });
    for (ControlView* view : order)
        if (view->widget())
            view->widget()->raise();
}

// A control loaded while the window is up goes on top of its own layer,
// under any sibling of a higher layer; the others keep their places, so
// loading many controls one by one costs no restacking of them all.
void FormWindow::stack_loaded_view(ControlView& view)
{
    QWidget* widget = view.widget();
    if (!widget || !widget->parentWidget())
        return;
    const QObjectList& siblings = widget->parentWidget()->children(); // bottom to top
    if (siblings.last() != widget) // a widget just made is on top, and raise() would look for it among them all
        widget->raise();
    const int layer = layer_of(view.control().kind());
    QWidget* lowest_above = nullptr;
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        auto found = m_by_widget.find(qobject_cast<QWidget*>(*it));
        if (*it == widget || found == m_by_widget.end())
            continue;
        if (layer_of(found->second->control().kind()) <= layer)
            break;
        lowest_above = qobject_cast<QWidget*>(*it);
    }
    if (lowest_above)
        widget->stackUnder(lowest_above);
}

QWidget* FormWindow::client_for(const forms::Control* container) const
{
    if (!container)
        return m_client;
    ControlView* view = view_of(*container);
    return view && view->client() ? view->client() : m_client;
}

ControlView* FormWindow::view_of(const forms::Control& control) const
{
    auto it = m_by_control.find(&control);
    return it == m_by_control.end() ? nullptr : it->second;
}

ControlView* FormWindow::view_at(QPoint global) const
{
    QWidget* widget = m_client->childAt(m_client->mapFromGlobal(global));
    for (; widget && widget != m_client; widget = widget->parentWidget()) {
        auto it = m_by_widget.find(widget);
        if (it != m_by_widget.end())
            return it->second;
    }
    return nullptr;
}

forms::Control* FormWindow::control_at(QPoint global) const
{
    ControlView* view = view_at(global);
    return view ? &view->control() : nullptr;
}

// ---- Showing ---------------------------------------------------------------

void FormWindow::show_from_model()
{
    Guard guard(m_mirroring);
    apply_geometry();
    if (!m_shown_once) {
        m_shown_once = true;
        place_start_up_position();
    }
    apply_window_state();
    if (isHidden())
        show();
    note_normal_geometry();
    raise();
    activateWindow();
    apply_focus();
}

void FormWindow::hide_from_model()
{
    Guard guard(m_mirroring);
    hide();
}

void FormWindow::show_again()
{
    Guard guard(m_mirroring);
    if (!isHidden())
        hide();
    show();
    raise();
    activateWindow();
}

// New widget flags hide a shown window and show it again, and a window
// manager still taking the window on may leave it unmapped for good. A hidden
// window takes the flag before its showing; a shown one asks the window
// system for the new stacking while it stays mapped.
void FormWindow::set_top_most(bool on)
{
    on = on || m_above_kept_on_top;
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    Guard guard(m_mirroring);
    if (!isVisible() || !windowHandle()) {
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        return;
    }
    overrideWindowFlags(on ? windowFlags() | Qt::WindowStaysOnTopHint : windowFlags() & ~Qt::WindowStaysOnTopHint);
    windowHandle()->setFlag(Qt::WindowStaysOnTopHint, on);
}

void FormWindow::stay_above_windows_kept_on_top(bool on)
{
    if (m_above_kept_on_top == on)
        return;
    m_above_kept_on_top = on;
    set_top_most(m_form->top_most());
}

bool FormWindow::kept_on_top() const
{
    return !m_detached && m_form->top_most() && isVisible() && !isMinimized();
}

void FormWindow::detach()
{
    if (m_detached)
        return;
    m_detached = true;
    // No timer may reach the form once it is gone.
    m_edge_hold.stop();
    m_restore_check.stop();
    m_refusal_hold.stop();
    m_form->remove_observer(*this);
    m_menus->detach();
    for (ControlView* view : m_views)
        view->detach();
}

void FormWindow::go()
{
    m_going = true;
    if (m_events_in_hand == 0)
        deleteLater();
}

void FormWindow::event_ends()
{
    if (--m_events_in_hand == 0 && m_going)
        deleteLater();
}

void FormWindow::place_start_up_position()
{
    int position = m_form->start_up_position();
    if (position != 1 && position != 2)
        return;
    QWidget* owner = position == 1 ? QApplication::activeWindow() : nullptr;
    QRect area = owner && owner != this ? owner->frameGeometry() : screen()->availableGeometry();
    // Centred as it is restored: a window shown maximised comes back there.
    const QSize frame = frameGeometry().size() - size() + restored_size();
    QPoint at = area.center() - QPoint(frame.width() / 2, frame.height() / 2);
    // A window larger than the screen keeps its top-left corner, with its
    // caption and first controls, on the screen.
    const QRect screen_area = screen()->availableGeometry();
    at.setX(std::max(at.x(), screen_area.left()));
    at.setY(std::max(at.y(), screen_area.top()));
    move(at);
    m_set_position = at;
    model_call([&] { m_form->move(to_twips_x(at.x()), to_twips_y(at.y())); });
}

// ---- Mirroring the form -----------------------------------------------------

int FormWindow::menu_height() const
{
    return m_menu_bar->isVisible() || (!m_menu_bar->isHidden() && m_menus->has_visible_menus())
        ? m_menu_bar->sizeHint().height()
        : 0;
}

void FormWindow::apply_geometry()
{
    Guard guard(m_mirroring);
    m_menu_bar->setVisible(m_menus->has_visible_menus());
    QSize client(to_px_x(m_form->scale_width()), to_px_y(m_form->scale_height()));
    // Never narrower than its title needs beside the title bar's buttons.
    QSize size(std::max(client.width(), least_width_for_title(*this)), client.height() + menu_height());
    QPoint position(to_px_x(m_form->left()), to_px_y(m_form->top()));
    m_set_size = size;
    m_set_position = position;
    const bool normal = m_form->window_state() == forms::vbNormal;
    // A shown window that is maximised or minimised has the size and place
    // the window system gives it: any size or place asked of it would undo
    // the state. Hidden, it is given the bounds it is restored to, which the
    // window system keeps for the restoring.
    const bool placed_by_window_system = isVisible() && (!normal || !in_normal_state());
    const bool restored = restored_as_it_was(normal);
    const bool placed = !placed_by_window_system && !restored;
    if (keeps_its_edges()) {
        // In its normal state the window keeps the size the program gives it.
        if (!placed_by_window_system) {
            end_edge_hold();
            m_normal_size = normal ? size : restored_size();
        }
        if (placed)
            resize(m_normal_size);
    } else if (has_fixed_border(*m_form)) {
        setFixedSize(size);
    } else {
        setMinimumWidth(least_width_for_title(*this));
        if (placed)
            resize(normal ? size : restored_size());
    }
    if (placed) {
        move(normal ? position : QPoint(to_px_x(m_form->restored_left()), to_px_y(m_form->restored_top())));
        m_normal_geometry = geometry(); // the program's own, even while a refusal is held
    }
    layout_children();
}

// Notes the form's normal bounds as it leaves the normal state; back in it,
// whether the bounds are still those: the window system restores a shown
// window's size and place itself. Asked again, it would place the window by
// the frame it had while maximised, off its place by the frame's border or
// title.
bool FormWindow::restored_as_it_was(bool normal)
{
    const NormalBounds bounds { m_form->restored_left(), m_form->restored_top(), m_form->restored_width(),
        m_form->restored_height() };
    if (!normal) {
        if (!m_left_normal_with)
            m_left_normal_with = bounds;
        return false;
    }
    const bool as_it_was = m_left_normal_with == bounds && isVisible();
    m_left_normal_with.reset();
    return as_it_was;
}

// The size in pixels the window is restored to, its frame left out.
QSize FormWindow::restored_size() const
{
    const forms::Twips frame_width = m_form->width() - m_form->scale_width();
    const forms::Twips frame_height = m_form->height() - m_form->scale_height();
    return { to_px_x(m_form->restored_width() - frame_width),
        to_px_y(m_form->restored_height() - frame_height) + menu_height() };
}

// A fixed window that offers maximise leaves its size free for the window
// system, which could not maximise it otherwise; it undoes a drag of its
// edges itself.
bool FormWindow::keeps_its_edges() const
{
    return has_fixed_border(*m_form) && offers_maximise();
}

bool FormWindow::in_normal_state() const
{
    return !(window_system_states(*this) & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

// An edge dragged in the normal state: the window goes back to its size.
// A window system ignores a window's own resizing while a person drags its
// edge, but it keeps the drag within the window's size limits: the window
// allows only its size until the drag is over, then leaves its size free
// again for maximising. The limits go to the window system alone: the
// window asks for no new place or size of its own, which some window
// systems answer by moving it by its frame.
bool FormWindow::undo_edge_drag()
{
    if (!keeps_its_edges() || !in_normal_state() || m_normal_size.isEmpty() || size() == m_normal_size)
        return false;
    if (QWindow* handle = windowHandle()) {
        Guard guard(m_mirroring);
        handle->setMinimumSize(m_normal_size);
        handle->setMaximumSize(m_normal_size);
    }
    m_edge_hold.start();
    return true;
}

// The window's size is free again at once, not when the hold runs out.
void FormWindow::end_edge_hold()
{
    if (!m_edge_hold.isActive())
        return;
    m_edge_hold.stop();
    free_size();
}

// A window system that restored the window without its size (it kept the
// maximised bounds) has the size and place given back, as a restore brings
// back those the window had.
void FormWindow::give_back_restored_size()
{
    if (m_detached || !isVisible() || !in_normal_state() || size() == m_set_size)
        return;
    Guard guard(m_mirroring);
    resize(m_set_size);
    move(m_set_position);
}

void FormWindow::free_size()
{
    QWindow* handle = windowHandle();
    if (m_detached || !keeps_its_edges() || !handle)
        return;
    handle->setMinimumSize(QSize(0, 0));
    handle->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // Sent now: nothing else may reach the window system for a while, and
    // until then it would offer no maximise.
    QGuiApplication::sync();
}

// A window that does not offer the state a window manager gave it goes back
// to the one the program gave it, and the program never hears of the state.
bool FormWindow::refuse_state_not_offered()
{
    Qt::WindowStates refused = states_not_offered(window_system_states(*this), { offers_minimise(), offers_maximise() });
    // A state the program gave the window itself stays.
    if (m_form->window_state() == forms::vbMinimized)
        refused &= ~Qt::WindowMinimized;
    if (m_form->window_state() == forms::vbMaximized)
        refused &= ~Qt::WindowMaximized;
    if (refused)
        m_refusal_hold.start();
    if (refused && !m_refusing) {
        m_refusing = true;
        QTimer::singleShot(0, this, [this] {
            m_refusing = false;
            if (m_detached)
                return;
            apply_window_state();
            raise();
            activateWindow();
        });
    }
    return refused != Qt::WindowStates();
}

// While a refusal is held, what the window system does to the window in its
// normal state is the refused state's doing: a window manager may give the
// window the frame of the state after the program has undone the state
// (openbox tells the state first and sizes the window for it after). None of
// it reaches the form, and the hold lasts until the window system is quiet.
bool FormWindow::holds_refused_state()
{
    if (!m_refusal_hold.isActive())
        return false;
    m_refusal_hold.start();
    return true;
}

// The window system is quiet: a window still in a refused state is refused
// again; one back in its normal state gets the client area's place and size
// it had before, which no frame read while in the state can put off.
void FormWindow::end_refusal()
{
    if (m_detached || !isVisible() || refuse_state_not_offered())
        return;
    if (!in_normal_state() || m_normal_geometry.isEmpty() || geometry() == m_normal_geometry)
        return;
    Guard guard(m_mirroring);
    setGeometry(m_normal_geometry);
}

void FormWindow::note_normal_geometry()
{
    if (isVisible() && in_normal_state() && !m_refusal_hold.isActive())
        m_normal_geometry = geometry();
}

// The window system changed the window's state: the model takes it (and
// runs Resize) before any size that comes with it, so that a maximised
// size never becomes the size the window is restored to.
void FormWindow::window_state_to_model()
{
    const Qt::WindowStates states = window_system_states(*this);
    const int state = states.testFlag(Qt::WindowMinimized) ? forms::vbMinimized
        : states.testFlag(Qt::WindowMaximized)             ? forms::vbMaximized
                                                            : forms::vbNormal;
    if (state == m_form->window_state())
        return;
    model_call([this, state] { m_form->set_window_state(state); });
}

void FormWindow::layout_children()
{
    int menu = menu_height();
    m_menu_bar->setGeometry(0, 0, width(), menu);
    m_client->setGeometry(0, menu, width(), height() - menu);
}

// The window system is told exactly what the title bar offers, so that a
// window manager that heeds it refuses what the window does not offer.
void FormWindow::apply_window_flags()
{
    Qt::WindowFlags flags = Qt::Window;
    switch (m_form->border_style()) {
    case forms::vbBSNone:
        flags |= Qt::FramelessWindowHint;
        break;
    case forms::vbFixedDialog:
        flags = Qt::Dialog;
        break;
    case forms::vbFixedToolWindow:
    case forms::vbSizableToolWindow:
        flags = Qt::Tool;
        break;
    default:
        break;
    }
    if (m_form->border_style() != forms::vbBSNone) {
        flags |= Qt::CustomizeWindowHint; // the border, and only what is named below
        if (m_form->has_title_bar())
            flags |= Qt::WindowTitleHint;
        if (m_form->control_box())
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (offers_minimise())
            flags |= Qt::WindowMinimizeButtonHint;
        if (offers_maximise())
            flags |= Qt::WindowMaximizeButtonHint;
    }
    if (m_form->top_most())
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
}

bool FormWindow::offers_minimise() const
{
    return m_form->border_style() != forms::vbBSNone && m_form->control_box() && m_form->min_button();
}

bool FormWindow::offers_maximise() const
{
    return m_form->border_style() != forms::vbBSNone && m_form->control_box() && m_form->max_button();
}

void FormWindow::apply_colors()
{
    QPalette palette = m_client->palette();
    palette.setColor(QPalette::Window, to_qcolor(m_form->back_color()));
    m_client->setPalette(palette);
}

void FormWindow::apply_caption_and_icon()
{
    setWindowTitle(qstr(m_form->caption()));
    if (width() < least_width_for_title(*this))
        apply_geometry();
    if (!m_form->icon().empty())
        setWindowIcon(QIcon(qstr(m_form->icon().path())));
}

void FormWindow::apply_pointer()
{
    if (m_form->mouse_pointer() == forms::vbDefault)
        unsetCursor();
    else if (m_form->mouse_pointer() == forms::vbHourglass)
        setCursor(Qt::WaitCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void FormWindow::apply_window_state()
{
    if (!m_form->visible())
        return;
    Guard guard(m_mirroring);
    // A state the window system gave the window already is not asked for
    // again: Qt would take it for its own, and undo it at the next size or
    // place the program gives the window.
    const Qt::WindowStates states = window_system_states(*this);
    switch (m_form->window_state()) {
    case forms::vbMinimized:
        if (!states.testFlag(Qt::WindowMinimized))
            showMinimized();
        break;
    case forms::vbMaximized:
        if (!states.testFlag(Qt::WindowMaximized) || states.testFlag(Qt::WindowFullScreen))
            showMaximized();
        break;
    default:
        if (isMinimized() || isMaximized() || isFullScreen())
            showNormal();
        break;
    }
}

void FormWindow::apply_focus()
{
    if (m_detached)
        return;
    forms::Control* active = m_form->active_control();
    ControlView* view = active ? view_of(*active) : nullptr;
    if (view && view->widget()) {
        if (view->widget()->focusProxy() ? !view->widget()->focusProxy()->hasFocus() : !view->widget()->hasFocus())
            view->widget()->setFocus(Qt::OtherFocusReason);
    } else {
        m_client->setFocus(Qt::OtherFocusReason);
    }
}

void FormWindow::sync_focus_soon()
{
    QTimer::singleShot(0, this, [this] { apply_focus(); });
}

// ---- Observer ---------------------------------------------------------------

void FormWindow::property_changed(forms::Control& control, forms::Property property)
{
    if (auto* menu = dynamic_cast<forms::Menu*>(&control)) {
        m_menus->sync(*menu, property);
        if (property == forms::Property::Visible)
            apply_geometry();
        return;
    }
    ControlView* view = view_of(control);
    if (!view)
        return;
    // Refresh paints before the handler goes on, so a window shown ahead of
    // long work (the wait window at start-up) is drawn while the work runs.
    if (property == forms::Property::Repaint) {
        view->sync(property); // a list takes its pending entries first
        if (view->widget() && view->widget()->isVisible())
            view->widget()->repaint();
        return;
    }
    view->sync(property);
}

void FormWindow::form_changed(forms::Form&, forms::Property property)
{
    switch (property) {
    case forms::Property::Geometry:
        apply_geometry();
        break;
    case forms::Property::Caption:
    case forms::Property::Picture:
        apply_caption_and_icon();
        break;
    case forms::Property::Colors:
        apply_colors();
        break;
    case forms::Property::MousePointer:
        apply_pointer();
        break;
    case forms::Property::WindowState:
        apply_window_state();
        break;
    case forms::Property::TopMost:
        set_top_most(m_form->top_most());
        break;
    default:
        break;
    }
}

void FormWindow::control_added(forms::Control& control)
{
    if (control.kind() == forms::ControlKind::Menu) {
        m_menus->rebuild();
        return;
    }
    add_view(control);
    if (ControlView* view = view_of(control)) {
        view->sync_all();
        stack_loaded_view(*view);
    }
}

void FormWindow::control_removed(forms::Control& control)
{
    if (control.kind() == forms::ControlKind::Menu) {
        m_menus->rebuild();
        return;
    }
    ControlView* view = view_of(control);
    if (!view)
        return;
    view->detach();
    m_by_control.erase(&control);
    std::erase_if(m_by_widget, [view](const auto& entry) { return entry.second == view; });
    std::erase(m_views, view);
    // The removal may come from the view's own event; it goes once that is done.
    if (view->widget())
        view->widget()->hide();
    view->deleteLater();
}

void FormWindow::focus_changed(forms::Form&, forms::Control*)
{
    apply_focus();
}

// ---- What a person does -----------------------------------------------------

void FormWindow::key_pressed(QKeyEvent& event)
{
    int key_code = key_code_of(event);
    int shift = shift_bits(event.modifiers());
    QString text = event.text();
    // A keypad key keeps its own code; the model gives it its character.
    bool typed = text.size() == 1 && text[0].isPrint() && !(shift & (forms::vbCtrlMask | forms::vbAltMask))
        && is_character_key(key_code) && !from_keypad(event);
    forms::Form& form = *m_form;
    if (typed)
        model_call([&] { form.type_text(str(text)); });
    else if (key_code != 0)
        model_call([&] { form.press_key(key_code, shift); });
    sync_focus_soon();
}

bool FormWindow::leaves_key_to_window_system(const QKeyEvent& event) const
{
    if (!(event.modifiers() & Qt::AltModifier))
        return false;
    int key_code = key_code_of(event);
    return key_code >= 'A' && key_code <= 'Z' && m_menus->has_access_key(key_code);
}

void FormWindow::drag_over(QPoint global)
{
    forms::Control* source = m_form->dragging();
    if (!source)
        return;
    forms::Control* target = control_at(global);
    forms::Control* previous = m_drag_target;
    m_drag_target = target;
    // DragOver's state: 0 entering a control, 1 leaving it, 2 moving over it.
    model_call([&] {
        if (previous && previous != target && previous->on_drag_over)
            previous->on_drag_over(*source, 0, 0, 1);
        if (!target || !target->on_drag_over)
            return;
        QPoint at = view_of(*target)->widget()->mapFromGlobal(global);
        target->on_drag_over(*source, to_twips_x(at.x()), to_twips_y(at.y()), previous != target ? 0 : 2);
    });
}

void FormWindow::end_drag(QPoint global)
{
    forms::Control* source = m_form->dragging();
    if (!source)
        return;
    forms::Control* target = control_at(global);
    m_drag_target = nullptr;
    model_call([&] {
        if (!target) {
            source->cancel_drag();
            return;
        }
        QPoint at = view_of(*target)->widget()->mapFromGlobal(global);
        m_form->drop_on(*target, to_twips_x(at.x()), to_twips_y(at.y()));
    });
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    if (m_detached || m_mirroring)
        return;
    // The model decides: QueryUnload and Unload may cancel, and an unload
    // takes the window away through the driver.
    event->ignore();
    model_call([this] { m_form->close_by_user(); });
}

void FormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layout_children();
    if (m_detached || !isVisible() || (in_normal_state() && holds_refused_state()))
        return;
    if (m_mirroring) {
        note_normal_geometry();
        return;
    }
    if (refuse_state_not_offered() || undo_edge_drag())
        return;
    window_state_to_model();
    size_to_model();
    note_normal_geometry();
}

void FormWindow::size_to_model()
{
    if (size() == m_set_size || window_system_states(*this).testFlag(Qt::WindowMinimized))
        return;
    // The window system resized the window (a person dragged its edge,
    // maximised or restored it): the model gets the outer size, frame
    // included, and runs Resize.
    m_set_size = size();
    forms::Twips width = to_twips_x(m_client->width()) + (m_form->width() - m_form->scale_width());
    forms::Twips height = to_twips_y(m_client->height()) + (m_form->height() - m_form->scale_height());
    Guard guard(m_mirroring);
    model_call([&] { m_form->take_bounds(m_form->left(), m_form->top(), width, height); });
}

void FormWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (m_detached || !isVisible() || !in_normal_state() || holds_refused_state())
        return;
    note_normal_geometry();
    if (m_mirroring)
        return;
    // A window whose client area stays where it was has not moved: only its
    // frame changed (a window manager sets the frame of a restored window
    // anew some time after the window is back, and Qt reads the place of
    // the frame by the extents it had while maximised until then).
    if (geometry().topLeft() == m_client_position)
        return;
    m_client_position = geometry().topLeft();
    if (pos() == m_set_position)
        return;
    m_set_position = pos();
    Guard guard(m_mirroring);
    model_call([this] {
        m_form->take_bounds(to_twips_x(pos().x()), to_twips_y(pos().y()), m_form->width(), m_form->height());
    });
}

// A person switched to this window: it becomes the model's active window
// (Activate runs), as showing a visible window does. While the program
// waits for the person (no model code runs), the window is told as well,
// also where it was the model's active window already.
bool FormWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
        show_blocked(event->type() == QEvent::WindowBlocked);
    if (event->type() == QEvent::WindowActivate && !m_detached && !m_mirroring && m_form->visible()) {
        const bool waiting = model_call_depth() == 0;
        if (forms::active_form() != m_form)
            model_call([this] { m_form->show(); });
        if (waiting && m_form->on_window_activated)
            model_call([this] {
                if (m_form->on_window_activated)
                    m_form->on_window_activated();
            });
    }
    return QWidget::event(event);
}

// A window kept on top stays in sight beside a modal window or box that
// blocks it, and would look as ready as ever: its controls are drawn
// disabled until the modal one ends, so that nobody clicks its buttons in
// vain. Other windows lie under the modal one and need no telling.
void FormWindow::show_blocked(bool blocked)
{
    if (m_detached)
        return;
    const bool disable = blocked && m_form->top_most();
    if (m_client->isEnabled() == !disable)
        return;
    m_client->setEnabled(!disable);
    m_menu_bar->setEnabled(!disable);
    if (!disable)
        apply_focus(); // disabling let go of the control that had it
}

void FormWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || m_detached || m_mirroring)
        return;
    if (refuse_state_not_offered() || (in_normal_state() && holds_refused_state()))
        return;
    m_refusal_hold.stop(); // a state the window offers is the window's
    window_state_to_model();
    if (in_normal_state()) {
        // Restored: the window system brings back the size and place the
        // window had, mostly just after the state; the size it has now is
        // the maximised one, not a size to take.
        undo_edge_drag();
        m_restore_check.start();
        return;
    }
    // The size may have come before the state, taken for an edge drag.
    end_edge_hold();
    size_to_model();
}

}
