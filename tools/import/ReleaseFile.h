#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lexadon {

class DbError;

// The character sets the publisher's text files come in. Older files are ISO-8859-1, which we
// read as Windows-1252 (its superset for every printable character); newer ones are UTF-8.
enum class SourceEncoding { Utf8, Windows1252 };

// One line of a release file, already in Windows-1252, without its line end.
struct SourceLine {
    std::size_t number = 0;  // 1-based, counting every line of the file
    std::string text;
};

// A text file of a classification release, read whole, its encoding detected, and handed out
// line by line in Windows-1252.
//
// Detection: a UTF-8 byte-order mark, or a file that is valid UTF-8 throughout, is UTF-8;
// anything else is Windows-1252. A UTF-16 mark, a NUL or other control character, or a byte that
// Windows-1252 leaves unassigned means the file is in neither, and is refused with its line.
// Characters of a UTF-8 file that Windows-1252 cannot hold are written as close as we can
// (Greek letters by name) or as '?', and counted.
class ReleaseFile {
public:
    // Reads `path`; DbError when it cannot be read or is in an unknown encoding.
    static ReleaseFile read(const std::string& path);
    // The same over bytes already in memory; `path` only names the file in messages.
    static ReleaseFile fromBytes(std::string path, std::string bytes);

    const std::string& path() const { return m_path; }
    SourceEncoding encoding() const { return m_encoding; }

    // The next line that holds anything but blanks; false at the end of the file.
    bool next(SourceLine& line);
    // Share of the file handed out so far, 0..100.
    int percentRead() const;
    // Characters replaced so far because Windows-1252 cannot represent them.
    std::size_t replacedCharacters() const { return m_replaced; }

    // The error for a fault in line `line`: "<file>, Zeile <n>: <what>".
    DbError lineError(std::size_t line, const std::string& what) const;

private:
    ReleaseFile(std::string path, std::string bytes);
    void detectEncoding();
    std::string toCp1252(std::string_view raw, std::size_t lineNumber);

    std::string m_path;
    std::string m_bytes;
    SourceEncoding m_encoding = SourceEncoding::Windows1252;
    std::size_t m_pos = 0;
    std::size_t m_lineNumber = 0;
    std::size_t m_replaced = 0;
};

// The fields of a line cut at every `separator` (none of the release formats quotes fields).
std::vector<std::string_view> splitFields(std::string_view line, char separator);

}  // namespace lexadon
