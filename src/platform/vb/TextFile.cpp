/*
 * Reads and writes Windows-1252 text files while callers work in UTF-8. The reader loads the whole
 * file when constructed, then cuts lines out of that copy by moving m_pos, so reading on and going
 * back never touch the disk again. The writer converts text into m_buffer and passes it to its
 * ReplacingFile in large pieces. Only close() sends the remainder and commits.
 */
#include "platform/vb/TextFile.h"

#include <fstream>
#include <sstream>

#include "platform/vb/Error.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/ReplacingFile.h"
#include "platform/vb/Strings.h"

namespace vb {

namespace {

// Checked after text is added, so the buffer may grow past 65536 bytes before it is passed on.
constexpr std::size_t kFlushSize = 1 << 16;

}

TextFileReader::TextFileReader(std::string_view path, LineEnds ends)
    : m_ends(ends)
{
    std::ifstream in(resolve_path(path), std::ios::binary);
    if (!in)
        raise(errc::kFileNotFound, "File not found");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    m_bytes = std::move(bytes).str();
}

bool TextFileReader::read_line(std::string& line)
{
    std::string_view bytes;
    if (!read_line_bytes(bytes))
        return false;
    line = cp1252_to_utf8(bytes);
    return true;
}

bool TextFileReader::read_line_bytes(std::string_view& bytes)
{
    if (at_end())
        return false;
    const char* breaks = m_ends == LineEnds::Cr ? "\r" : "\r\n";
    // With LineEnds::Cr, the bytes "a\nb\r\nc" give "a\nb" and then "c": the search stops only at
    // the CR, and the LF behind it is skipped below in both modes.
    auto end = m_bytes.find_first_of(breaks, m_pos);
    if (end == std::string::npos)
        end = m_bytes.size();
    bytes = std::string_view(m_bytes).substr(m_pos, end - m_pos);
    m_pos = end;
    if (m_pos >= m_bytes.size())
        return true;
    // The line end: a CR with the LF that may follow it, or a lone LF.
    if (m_bytes[m_pos++] == '\r' && m_pos < m_bytes.size() && m_bytes[m_pos] == '\n')
        ++m_pos;
    return true;
}

std::vector<std::string> read_text_lines(std::string_view path, LineEnds ends)
{
    TextFileReader reader(path, ends);
    std::vector<std::string> lines;
    for (std::string line; reader.read_line(line);)
        lines.push_back(std::move(line));
    return lines;
}

TextFileWriter::TextFileWriter(std::string_view path)
    : m_file(std::make_unique<ReplacingFile>(resolve_write_path(path)))
{
}

// Defined here because destroying the unique_ptr needs the complete ReplacingFile, which the
// header only declares.
TextFileWriter::~TextFileWriter() = default;

void TextFileWriter::write(std::string_view text)
{
    if (!m_file)
        raise(errc::kPathFileAccessError, "Path/File access error");
    append_as_cp1252(m_buffer, text);
    flush_when_full();
}

void TextFileWriter::write_line(std::string_view text)
{
    if (!m_file)
        raise(errc::kPathFileAccessError, "Path/File access error");
    append_as_cp1252(m_buffer, text);
    m_buffer += "\r\n";
    flush_when_full();
}

void TextFileWriter::flush_when_full()
{
    if (m_buffer.size() >= kFlushSize) {
        m_file->write(m_buffer);
        m_buffer.clear();
    }
}

void TextFileWriter::close()
{
    if (!m_file)
        return;
    m_file->write(m_buffer);
    m_buffer.clear();
    // Emptied before the commit: even if that raises, a later write() raises Error 75's path/file
    // access constant and a second close() does nothing.
    auto file = std::move(m_file);
    file->commit();
}

}
