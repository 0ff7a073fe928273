#include "stand-ins/addins/SiblingClasses.h"

#include <atomic>

#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/ReplacingFile.h"
#include "platform/vb/PathResolver.h"
#include "stand-ins/hostlib/StandInFiles.h"

namespace standins {

namespace {

// The positions of the request that make up the message.
std::string message_text(const std::vector<vb::Variant>& r)
{
    auto at = [&r](std::size_t position) { return vb::text_of(r[position - 1]); };
    std::string text;
    text += "From: " + at(7) + " <" + at(8) + ">\n";
    text += "To: " + at(12) + " <" + at(13) + ">\n";
    text += "Subject: " + at(18) + "\n";
    text += "X-Sender-Program: " + at(4) + "\n";
    text += "X-Reference: " + at(5) + "\n";
    text += "X-Site: " + at(10) + "\n";
    text += "X-Computer: " + at(9) + "\n";
    text += std::string("X-Body-Kind: ") + (at(20) == "1" ? "html-file" : "text") + "\n";
    for (std::size_t position = 21; position <= r.size(); ++position) {
        if (!at(position).empty())
            text += "X-Attachment: " + at(position) + "\n";
    }
    text += "\n" + at(19) + "\n";
    return text;
}

std::string file_name()
{
    static std::atomic<int> sequence { 0 };
    std::string stamp = timestamp();
    for (char& c : stamp) {
        if (c == ' ' || c == ':')
            c = '-';
    }
    return "mail-" + stamp + "-" + std::to_string(++sequence) + ".txt";
}

}

vb::Variant MailStandIn::SendMail(const std::vector<vb::Variant>& request)
{
    if (request.size() != 20 && request.size() != 25)
        return "Wrong number of arguments.";
    if (config().accessValue.empty() || vb::text_of(request[0]) != config().accessValue)
        return "Access refused.";
    const std::string folder = vb::text_of(request[1]);
    std::string failure;
    const bool written = vb::skip_on_error([&] {
        vb::ReplacingFile file(vb::resolve_path(vb::join_stored_path(folder, file_name())));
        file.write(message_text(request));
        file.commit();
    });
    if (!written)
        failure = "The mail folder " + folder + " cannot be written.";
    return failure;
}

}
