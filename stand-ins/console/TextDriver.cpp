/*
 * Answers the program's requests to the user without a display: what would be shown goes to the
 * error stream, and the caller at once gets a fixed answer. The clock and the pause are real,
 * taken from the system.
 */
#include "stand-ins/console/TextDriver.h"

#include <chrono>
#include <ctime>
#include <iostream>
#include <thread>

#include "platform/vb/Dates.h"

namespace console {

namespace {

std::string lines_of(std::string text)
{
    // Drops a carriage return only before a line feed; a lone one, or one at the very end, stays.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

}

int TextDriver::message_box(const forms::MessageBoxRequest& request)
{
    std::cerr << "[" << request.title << "] " << lines_of(request.text) << std::endl;
    const auto answers = request.answers();
    // The default button counts from 1. A 0 wraps to a huge index and, like one past the end,
    // falls back to the first answer, so the list must not be empty.
    const auto choice = static_cast<std::size_t>(request.default_button() - 1);
    return choice < answers.size() ? answers[choice] : answers.front();
}

std::optional<std::string> TextDriver::input_box(const forms::InputBoxRequest& request)
{
    std::cerr << "[" << request.title << "] " << lines_of(request.prompt) << " (no answer without windows)"
              << std::endl;
    return std::nullopt;
}

bool TextDriver::open_document(const std::string& path)
{
    std::cerr << "keldor: not opened without windows: " << path << std::endl;
    return false;
}

double TextDriver::now()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local {};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0. The sum is a date serial in whole
    // seconds, days before the point and time after it: 18:00 adds 0.75.
    return vb::DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)
        + vb::TimeSerial(local.tm_hour, local.tm_min, local.tm_sec);
}

void TextDriver::pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}
