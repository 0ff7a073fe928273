#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/vb/Variant.h"

namespace alerts {

// What differs between the e-mails the add-in sends through the e-mail
// add-in; the rest of a request comes from the host context.
struct MailMessage {
    std::string reference;        // 5
    std::string recipientName;    // 12
    std::string recipientAddress; // 13
    std::string subject;          // 18
    std::string body;             // 19: the text, or the path of an HTML page
    std::int16_t bodyKind { 0 };  // 20: 1 the body is an HTML file, 0 text
    // 21 to 25; a request without them has 20 positions.
    std::optional<std::array<std::string, 5>> attachments;
};

// A folder for the e-mail add-in: "\" appended unless it already ends in one.
std::string FolderArgument(const std::string& folder);

// The positional request of SendMail: 20 positions, or 25 with attachments.
// Position 1 is the site's host access value.
std::vector<vb::Variant> BuildMailRequest(const MailMessage& message);

// The add-in's answer means sent exactly when it is blank.
bool MailWasSent(const vb::Variant& result);

// One use of the e-mail add-in: a fresh object, one SendMail, the release.
// Creating the object or a failure inside SendMail raises vb::Error.
vb::Variant SendMail(const std::vector<vb::Variant>& request);

// The box text of a mail the add-in did not send.
std::string NotSentText(const vb::Variant& result);

}
