#pragma once

#include <string>

#include "platform/forms/Driver.h"

namespace console {

// The driver of the console program while it runs without windows: message
// boxes are written to the error stream and answered with their default
// button; input boxes and dialogs are cancelled; nothing is opened or
// printed; timers are armed but never fire, because there is no event loop.
class TextDriver : public forms::Driver {
public:
    int message_box(const forms::MessageBoxRequest& request) override;
    std::optional<std::string> input_box(const forms::InputBoxRequest& request) override;
    std::optional<std::string> file_dialog(const forms::FileDialogRequest&) override { return std::nullopt; }
    std::optional<forms::Color> color_dialog(const forms::ColorDialogRequest&) override { return std::nullopt; }
    void form_shown(forms::Form&) override { }
    void form_hidden(forms::Form&) override { }
    void form_unloaded(forms::Form&) override { }
    void run_modal(forms::Form&) override { }
    void set_top_most(forms::Form&, bool) override { }
    forms::Menu* popup_menu(forms::Form&, forms::Menu&) override { return nullptr; }
    void do_events() override { }
    void do_events_while_busy() override { }
    void arm_timer(forms::Timer&) override { }
    void disarm_timer(forms::Timer&) override { }
    void clear_clipboard() override { m_clipboard.clear(); }
    void set_clipboard_text(const std::string& text) override { m_clipboard = text; }
    std::string clipboard_text() override { return m_clipboard; }
    bool set_clipboard_picture(const forms::Picture&) override { return false; }
    bool open_document(const std::string& path) override;
    forms::PrintResult print_html(const std::string&, bool) override
    {
        return { forms::PrintResult::Outcome::Failed, "No printer is available." };
    }
    bool has_printer() override { return false; }
    double now() override;
    void pause(int milliseconds) override;
    forms::ScreenMetrics screen_metrics() override { return {}; }
    void end_program() override { }

private:
    std::string m_clipboard;
};

}
