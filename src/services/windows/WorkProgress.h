#pragma once

#include <functional>
#include <string>

namespace services {

// Long work that the user sees moving, as the import shows its lines read.
// Once the work has run for a second, a notice over the windows
// (frmWorkProgress) says what is being done and how far it has come, renewed
// a few times a second; meanwhile the windows repaint and answer the window
// system but drop the user's clicks, keys and close requests
// (DoEventsWhileBusy), and the pointer is the hourglass. Work that ends
// within the second shows nothing. The notice goes when the object does.
//
//   WorkProgress progress("Running report... please wait.", [](long n) { return "Rows read: " + std::to_string(n); });
//   for (...) progress.advance(++rows);
class WorkProgress {
public:
    WorkProgress(std::string doing, std::function<std::string(long)> count_text);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // The work has come to `count`; cheap enough to call for every unit.
    void advance(long count);

private:
    void show(long count);

    std::string m_doing;
    std::function<std::string(long)> m_count_text;
    double m_started;
    double m_shown_at = -1;
    bool m_shown = false;
    int m_pointer_before = 0;
};

}
