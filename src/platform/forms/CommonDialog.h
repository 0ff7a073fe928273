#pragma once

#include "platform/forms/Control.h"

#include <string>

namespace forms {

// The error a cancelled dialog raises when CancelError is set.
constexpr long kCancelSelected = 32755;

// The common dialog control: file open, file save and colour. A cancelled
// file dialog leaves FileName as it was set before (a preset pattern such
// as "*.MDB" stays, which is how callers tell a cancel); a preset pattern
// also narrows the files the dialog lists. With CancelError a cancel raises
// error 32755 instead.
class CommonDialog : public Control {
public:
    CommonDialog(Form& form, const Design& design);

    const std::string& file_name() const { return m_file_name; }
    void set_file_name(std::string name) { m_file_name = std::move(name); }
    const std::string& filter() const { return m_filter; }
    void set_filter(std::string filter) { m_filter = std::move(filter); }
    int filter_index() const { return m_filter_index; }
    void set_filter_index(int index) { m_filter_index = index; }
    const std::string& dialog_title() const { return m_dialog_title; }
    void set_dialog_title(std::string title) { m_dialog_title = std::move(title); }
    const std::string& init_dir() const { return m_init_dir; }
    void set_init_dir(std::string folder) { m_init_dir = std::move(folder); }
    long flags() const { return m_flags; }
    void set_flags(long flags) { m_flags = flags; }
    Color color() const { return m_color; }
    void set_color(Color color) { m_color = color; }
    bool cancel_error() const { return m_cancel_error; }
    void set_cancel_error(bool on) { m_cancel_error = on; }

    void show_open();
    void show_save();
    void show_color();

    bool takes_focus() const override { return false; }

private:
    void show_file(bool save);
    void cancelled() const;

    std::string m_file_name;
    std::string m_filter;
    int m_filter_index = 0;
    std::string m_dialog_title;
    std::string m_init_dir;
    long m_flags = 0;
    Color m_color = kBlack;
    bool m_cancel_error = false;
};

}
