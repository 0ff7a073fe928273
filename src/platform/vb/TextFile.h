#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

class ReplacingFile;

// Text files in the Windows-1252 code page (export and import files, print
// templates, printed pages). Text in memory is UTF-8. Paths go through the
// path resolver.

enum class LineEnds {
    CrOrLf, // CR, LF or CR LF ends a line
    Cr,     // CR or CR LF ends a line; a lone LF stays in the line, as Line Input reads
};

class TextFileReader {
public:
    // Raises Error 53 "File not found" when the file cannot be opened.
    explicit TextFileReader(std::string_view path, LineEnds ends = LineEnds::CrOrLf);

    // The next line without its line end; false at the end of the file.
    // The last line needs no line end; a file ending in a line end has no
    // empty line after it.
    bool read_line(std::string& line);
    // The same line as the file holds it (Windows-1252 bytes), unconverted,
    // for a reader that only looks for plain characters in it; valid while
    // the reader lives.
    bool read_line_bytes(std::string_view& bytes);
    bool at_end() const { return m_pos >= m_bytes.size(); }

    // Where the next line begins, and a return there: a reader that must see
    // what follows before it deals with a line reads on and comes back, the
    // file being read from disk once.
    std::size_t position() const { return m_pos; }
    void go_back_to(std::size_t position) { m_pos = position; }

private:
    std::string m_bytes;
    std::size_t m_pos = 0;
    LineEnds m_ends;
};

std::vector<std::string> read_text_lines(std::string_view path, LineEnds ends = LineEnds::CrOrLf);

// Writes a new file, or replaces an existing one on close(): the lines go to
// a temporary file that close() renames over the target, so a failure leaves
// no truncated file. Without close() nothing changes. The file is the one
// named, as spelt (resolve_write_path): a file whose name differs only in
// case is never replaced in its stead.
class TextFileWriter {
public:
    // Raises Error 76 "Path not found" when the folder does not exist or
    // fits several folders whose names differ only in case.
    explicit TextFileWriter(std::string_view path);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    void write(std::string_view text);      // no line end
    void write_line(std::string_view text); // followed by CR LF
    void close();

private:
    void flush_when_full();

    std::unique_ptr<ReplacingFile> m_file;
    std::string m_buffer;
};

}
