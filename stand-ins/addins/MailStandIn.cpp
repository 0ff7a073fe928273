#include "stand-ins/addins/SiblingClasses.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/ReplacingFile.h"
#include "platform/vb/PathResolver.h"
#include "stand-ins/hostlib/StandInFiles.h"

namespace standins {

namespace {

constexpr const char* kBoundary = "keldor-mail-part";

// Positions 1 to 25 of the request, by position.
class Request {
public:
    explicit Request(const std::vector<vb::Variant>& r)
        : m_r(r)
    {
    }
    std::string at(std::size_t position) const { return vb::text_of(m_r[position - 1]); }
    std::size_t size() const { return m_r.size(); }
    bool html_body() const { return at(20) == "1"; }

private:
    const std::vector<vb::Variant>& m_r;
};

// The whole content of a stored path, read now; nothing when it cannot be read.
std::optional<std::string> read_stored_file(const std::string& stored)
{
    const std::string path = vb::resolve_path(stored);
    if (!vb::file_exists(path))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return std::nullopt;
    std::ostringstream content;
    if (in.peek() != std::ifstream::traits_type::eof())
        content << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return content.str();
}

// The last component of a stored path, either separator.
std::string file_name_of(const std::string& stored)
{
    const auto slash = stored.find_last_of("/\\");
    return slash == std::string::npos ? stored : stored.substr(slash + 1);
}

// A header parameter's quoted string: a quote or backslash in a file's name
// must not end the value early.
std::string quoted(const std::string& value)
{
    std::string out = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string base64_lines(const std::string& bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t on_line = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1)
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (left > 2)
            group |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        out += left > 2 ? kDigits[group & 63] : '=';
        if ((on_line += 4) == 76) {
            out += "\n";
            on_line = 0;
        }
    }
    if (on_line != 0)
        out += "\n";
    return out;
}

// Each request position that goes into a header line of the message, by the
// header's name.
struct HeaderPosition {
    const char* header;
    std::size_t position;
};
constexpr HeaderPosition kHeaderPositions[] = {
    { "From", 7 }, { "From", 8 }, { "To", 12 }, { "To", 13 }, { "Subject", 18 }, { "X-Sender-Program", 4 },
    { "X-Reference", 5 }, { "X-Site", 10 }, { "X-Computer", 9 },
};

bool holds_line_break(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// A line break in a header value would end the header there and start
// another the sender never wrote: such a mail is refused, naming the header.
std::optional<std::string> header_with_line_break(const Request& r)
{
    for (const auto& [header, position] : kHeaderPositions)
        if (holds_line_break(r.at(position)))
            return header;
    if (r.html_body() && holds_line_break(r.at(19)))
        return "X-Body-Page";
    for (std::size_t position = 21; position <= r.size(); ++position)
        if (holds_line_break(r.at(position)))
            return "X-Attachment";
    return std::nullopt;
}

// The encoding a page declares in its charset (its meta tag); a page that
// declares none is in Windows-1252, the code page the printed pages are
// written in. A text body is the program's own text, UTF-8.
std::string body_charset(const Request& r, const std::string& body)
{
    if (!r.html_body())
        return "utf-8";
    std::string lower = body.substr(0, std::min<std::size_t>(body.size(), 4096));
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    constexpr std::string_view kKey = "charset=";
    const std::size_t at = lower.find(kKey);
    if (at == std::string::npos)
        return "windows-1252";
    std::size_t start = at + kKey.size();
    if (start < lower.size() && (lower[start] == '"' || lower[start] == '\''))
        ++start;
    const std::size_t end = lower.find_first_of("\"'; >/\r\n", start);
    const std::string name = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return name.empty() ? "windows-1252" : name;
}

struct Attachment {
    std::string stored;
    std::string content;
};

// The message as a MIME file: the body (the HTML page's content when the
// body names one), then each attachment as it was when the mail was sent.
std::string message_text(const Request& r, const std::string& body, const std::vector<Attachment>& attachments)
{
    std::string text;
    text += "From: " + r.at(7) + " <" + r.at(8) + ">\n";
    text += "To: " + r.at(12) + " <" + r.at(13) + ">\n";
    text += "Subject: " + r.at(18) + "\n";
    text += "X-Sender-Program: " + r.at(4) + "\n";
    text += "X-Reference: " + r.at(5) + "\n";
    text += "X-Site: " + r.at(10) + "\n";
    text += "X-Computer: " + r.at(9) + "\n";
    text += std::string("X-Body-Kind: ") + (r.html_body() ? "html-file" : "text") + "\n";
    if (r.html_body())
        text += "X-Body-Page: " + r.at(19) + "\n";
    for (const auto& attachment : attachments)
        text += "X-Attachment: " + attachment.stored + "\n";
    text += "MIME-Version: 1.0\n";
    text += std::string("Content-Type: multipart/mixed; boundary=\"") + kBoundary + "\"\n\n";

    text += std::string("--") + kBoundary + "\n";
    text += std::string("Content-Type: text/") + (r.html_body() ? "html" : "plain") + "; charset=" + body_charset(r, body)
        + "\n\n";
    text += body + "\n";
    for (const auto& attachment : attachments) {
        const std::string name = file_name_of(attachment.stored);
        text += std::string("--") + kBoundary + "\n";
        text += "Content-Type: application/octet-stream; name=" + quoted(name) + "\n";
        text += "Content-Disposition: attachment; filename=" + quoted(name) + "\n";
        text += "Content-Transfer-Encoding: base64\n\n";
        text += base64_lines(attachment.content);
    }
    text += std::string("--") + kBoundary + "--\n";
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
    // Zero-padded, so that the names sort in the order the mails were sent.
    std::string number = std::to_string(++sequence);
    number.insert(0, number.size() < 6 ? 6 - number.size() : 0, '0');
    return "mail-" + stamp + "-" + number + ".txt";
}

}

vb::Variant MailStandIn::SendMail(const std::vector<vb::Variant>& request)
{
    if (request.size() != 20 && request.size() != 25)
        return "Wrong number of arguments.";
    const Request r(request);
    if (config().accessValue.empty() || r.at(1) != config().accessValue)
        return "Access refused.";
    if (const auto header = header_with_line_break(r))
        return "The " + *header + " header cannot hold a line break.";

    // The page and the files are read now: a page written for this mail and
    // replaced later still goes out as it was.
    std::string body = r.at(19);
    if (r.html_body()) {
        const auto page = read_stored_file(body);
        if (!page)
            return "The message page " + body + " cannot be read.";
        body = *page;
    }
    std::vector<Attachment> attachments;
    for (std::size_t position = 21; position <= r.size(); ++position) {
        const std::string stored = r.at(position);
        if (stored.empty())
            continue;
        const auto content = read_stored_file(stored);
        if (!content)
            return "The attachment " + stored + " cannot be read.";
        attachments.push_back({ stored, *content });
    }

    const std::string folder = r.at(2);
    const bool written = vb::skip_on_error([&] {
        vb::ReplacingFile file(vb::resolve_path(vb::join_stored_path(folder, file_name())));
        file.write(message_text(r, body, attachments));
        file.commit();
    });
    if (!written)
        return "The mail folder " + folder + " cannot be written.";
    return "";
}

}
