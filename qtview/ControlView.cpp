#include "qtview/ControlView.h"

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "qtview/Convert.h"
#include "qtview/FocusMark.h"
#include "qtview/FormWindow.h"
#include "qtview/KeyCodes.h"
#include "qtview/ModelCall.h"
#include "qtview/views/SharedPaletteStyle.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace qtview {

int button_of(const QMouseEvent& event)
{
    switch (event.button()) {
    case Qt::RightButton:
        return forms::vbRightButton;
    case Qt::MiddleButton:
        return forms::vbMiddleButton;
    default:
        return forms::vbLeftButton;
    }
}

namespace {

int buttons_of(Qt::MouseButtons buttons)
{
    int result = 0;
    if (buttons & Qt::LeftButton)
        result |= forms::vbLeftButton;
    if (buttons & Qt::RightButton)
        result |= forms::vbRightButton;
    if (buttons & Qt::MiddleButton)
        result |= forms::vbMiddleButton;
    return result;
}

Qt::CursorShape cursor_of(int pointer)
{
    switch (pointer) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case forms::vbHourglass: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 15: return Qt::SizeAllCursor;
    case 16: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

}

ControlView::ControlView(FormWindow& window, forms::Control& control)
    : m_window(&window)
    , m_control(&control)
{
}

ControlView::~ControlView()
{
    delete m_widget.data();
}

QWidget* ControlView::parent_widget() const
{
    return m_window->client_for(m_control->container());
}

void ControlView::adopt(QWidget* widget)
{
    m_widget = widget;
    draw_with_shared_palettes(*widget);
    widget->setObjectName(qstr(m_control->name()));
    widget->setFocusPolicy(m_control->takes_focus() ? Qt::ClickFocus : Qt::NoFocus);
    widget->setMouseTracking(static_cast<bool>(m_control->on_mouse_move));
    if (m_control->takes_focus() && m_control->shows_focus())
        m_focus_mark = new FocusMark(*widget);
    watch(widget);
}

// Every control gets a palette of its own (its colours), so the style's
// pictures of it are drawn with palettes shared by equal colours, and so are
// the pictures of the children the widget made itself (a list's scroll bars,
// a header).
void ControlView::draw_with_shared_palettes(QWidget& widget)
{
    QList<QWidget*> widgets = widget.findChildren<QWidget*>();
    widgets.prepend(&widget);
    for (QWidget* each : widgets) {
        if (!each->testAttribute(Qt::WA_SetStyle))
            each->setStyle(&SharedPaletteStyle::instance());
    }
}

void ControlView::watch(QWidget* widget)
{
    widget->installEventFilter(this);
}

void ControlView::sync_all()
{
    for (auto property : { forms::Property::Geometry, forms::Property::Visible, forms::Property::Enabled,
             forms::Property::ToolTip, forms::Property::Colors, forms::Property::Font, forms::Property::MousePointer,
             forms::Property::Caption, forms::Property::Items, forms::Property::Locked, forms::Property::Picture,
             forms::Property::Style, forms::Property::Checked, forms::Property::Location })
        sync(property);
    sync_state();
}

void ControlView::sync_state()
{
    for (auto property :
        { forms::Property::Text, forms::Property::Value, forms::Property::ListIndex, forms::Property::Selection })
        sync(property);
}

void ControlView::sync(forms::Property property)
{
    if (m_detached || !m_widget)
        return;
    Mirroring mirroring(*this);
    switch (property) {
    case forms::Property::Geometry:
        apply_geometry();
        break;
    case forms::Property::Visible:
        m_widget->setVisible(m_control->visible());
        break;
    case forms::Property::Enabled:
        m_widget->setEnabled(m_control->enabled());
        break;
    case forms::Property::ToolTip:
        m_widget->setToolTip(qstr(m_control->tool_tip_text()));
        break;
    case forms::Property::Colors:
        apply_colors();
        break;
    case forms::Property::Font:
        apply_font();
        break;
    case forms::Property::MousePointer:
        if (m_control->mouse_pointer() == forms::vbDefault)
            m_widget->unsetCursor();
        else
            m_widget->setCursor(cursor_of(m_control->mouse_pointer()));
        break;
    default:
        break;
    }
    sync_kind(property);
}

void ControlView::apply_geometry()
{
    const forms::Control& c = *m_control;
    m_widget->setGeometry(to_px(c.left(), c.top(), c.width(), c.height()));
}

void ControlView::apply_colors()
{
    QPalette palette = m_widget->palette();
    QColor back = to_qcolor(m_control->back_color());
    QColor fore = to_qcolor(m_control->fore_color());
    for (auto role : { QPalette::Window, QPalette::Base, QPalette::Button })
        palette.setColor(role, back);
    // The disabled text keeps the style's grey.
    for (auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText }) {
        palette.setColor(QPalette::Active, role, fore);
        palette.setColor(QPalette::Inactive, role, fore);
    }
    m_widget->setPalette(palette);
}

void ControlView::apply_font()
{
    m_widget->setFont(to_qfont(m_control->font()));
}

void ControlView::detach()
{
    m_detached = true;
    if (m_widget) {
        // The style of a style sheet keeps what it worked out for a widget
        // until the widget is unpolished, not when it is destroyed; giving
        // the sheet back unpolishes it. The widget is hidden at once and
        // never drawn again.
        if (!m_widget->styleSheet().isEmpty())
            m_widget->setStyleSheet(QString());
        m_widget->removeEventFilter(this);
        for (QWidget* child : m_widget->findChildren<QWidget*>())
            child->removeEventFilter(this);
    }
}

void ControlView::to_model(const std::function<void()>& call)
{
    if (m_detached)
        return;
    model_call(call);
    // The call may have unloaded the window; then this view is detached.
    if (!m_detached)
        sync_state();
}

bool ControlView::mouse_released(QMouseEvent& event)
{
    int button = button_of(event);
    int shift = shift_bits(event.modifiers());
    to_model([&] { m_control->user_click(button, shift); });
    return false;
}

bool ControlView::mouse_double_clicked(QMouseEvent&)
{
    to_model([&] { m_control->user_dbl_click(); });
    return false;
}

bool ControlView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_detached || !watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return mouse_event(*static_cast<QWidget*>(watched), *static_cast<QMouseEvent*>(event));
    case QEvent::Wheel:
        return wheel_event(*static_cast<QWidget*>(watched), *static_cast<QWheelEvent*>(event));
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        follow_focus();
        return false;
    default:
        return false;
    }
}

// A control that takes the focus shows it, also where its style would not.
void ControlView::follow_focus()
{
    if (m_focus_mark)
        m_focus_mark->set_shown(m_widget->hasFocus() && !shows_focus_itself());
}

bool ControlView::wheel_to_model() const
{
    return m_control->is_container() || m_control->kind() == forms::ControlKind::VScrollBar;
}

// The wheel comes to the widget under the mouse, and on to its container's
// when that widget lets it pass (a text box of one line, a button, a label).
// Widgets that scroll by themselves (lists, boxes of several lines) keep it;
// the others hand it to the model. What the model leaves goes on to the
// containers' widgets, never to the widget's own handling. A widget inside
// the control's own (the line of a combo box) lets it pass to that one.
bool ControlView::wheel_event(QWidget& watched, QWheelEvent& event)
{
    if (&watched != m_widget || !wheel_to_model())
        return false;
    m_wheel_rest += event.angleDelta().y();
    const int notches = m_wheel_rest / QWheelEvent::DefaultDeltasPerStep;
    m_wheel_rest %= QWheelEvent::DefaultDeltasPerStep;
    bool taken = true;
    if (notches != 0)
        to_model([&] { taken = m_control->user_wheel(notches); });
    if (!taken)
        event.ignore();
    return true;
}

bool ControlView::mouse_event(QWidget& widget, QMouseEvent& event)
{
    QPoint global = event.globalPosition().toPoint();
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        m_swallow_release = false;
        if (m_control->takes_focus() && m_control->can_take_focus() && !m_control->has_focus())
            model_call([&] { m_control->set_focus(); });
        if (m_detached)
            return true;
        // Qt moves its focus on the press too; the model's word is final.
        m_window->sync_focus_soon();
        return mouse_pressed(event) || m_takes_mouse;
    case QEvent::MouseButtonRelease:
        if (m_swallow_release) {
            m_swallow_release = false;
            return m_takes_mouse;
        }
        if (!widget.rect().contains(event.position().toPoint()))
            return m_takes_mouse;
        return mouse_released(event) || m_takes_mouse;
    case QEvent::MouseButtonDblClick:
        m_swallow_release = true;
        return mouse_double_clicked(event) || m_takes_mouse;
    case QEvent::MouseMove: {
        if (!m_control->on_mouse_move)
            return false;
        QPoint at = m_widget->mapFromGlobal(global);
        int buttons = buttons_of(event.buttons());
        int shift = shift_bits(event.modifiers());
        model_call([&] { m_control->user_mouse_move(buttons, shift, to_twips_x(at.x()), to_twips_y(at.y())); });
        return false;
    }
    default:
        return false;
    }
}

}
