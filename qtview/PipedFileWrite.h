#pragma once

#include "platform/vb/Error.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>

namespace vb {
class ReplacingFile;
}

namespace qtview {

// Carries into a replacing file what a writer writes by a file name while
// it drops its own write errors (Qt's PDF writer): the writer is given the
// name of a pipe, and everything that comes through it is written on by a
// thread of its own. The first failure is kept, with the system's error,
// and nothing after it is written, so that a file with a gap in it is never
// taken for a whole one; what still comes is read and let go, so that the
// writer never waits.
class PipedFileWrite {
public:
    // Raises the system's error when no pipe can be made.
    explicit PipedFileWrite(vb::ReplacingFile& file);
    // Stops carrying; what the writer has not yet written goes nowhere.
    ~PipedFileWrite();
    PipedFileWrite(const PipedFileWrite&) = delete;
    PipedFileWrite& operator=(const PipedFileWrite&) = delete;

    // The name the writer opens and writes to.
    QString name() const;
    // Once the writer has written all it will: carries what is still in
    // the pipe, and raises the first failure to write it on.
    void finish();
    // The last bytes carried (up to a few dozen): how what was written ends.
    const std::string& ending() const { return m_ending; }
    std::uint64_t carried() const { return m_carried; }

private:
    void carry();
    bool carry_what_is_there();
    void write_on(const char* bytes, std::size_t size);
    void stop();

    vb::ReplacingFile& m_file;
    int m_read_end = -1;
    int m_write_end = -1;
    int m_stop = -1; // an event that tells the carrier the writer is done
    std::thread m_carrier;
    // Written by the carrier, read once it has ended.
    std::optional<vb::Error> m_failure;
    std::string m_ending;
    std::uint64_t m_carried = 0;
};

}
