#pragma once

#include <string>

namespace alerts {

// What the notice of a changed operating status says, taken from the main
// window and the shared state when the notice starts.
struct StatusChange {
    std::string itemId;
    std::string description;
    std::string previousStatus;
    std::string newStatus;
};

StatusChange CurrentStatusChange();

// The HTML body of the notice; the values go in as they are.
std::string StatusNoticeBody(const StatusChange& change);

// Mails the notice to every account of the operating-status notification
// list, skipping blank addresses and the sender's own. Counts its own tries,
// reports KD353 after the last one, and always returns normally.
void NotifyOpStatusChange();

// The e-mail address of the host account of that name (trimmed), "" when
// there is none. Counts its own tries; KD354 after the last one.
std::string GetEmployeeEMail(const std::string& accountName);

}
