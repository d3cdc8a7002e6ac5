#pragma once

#include <string>
#include <string_view>

namespace lexadon {

// The help units' trace log. It is written only with the debug switch on; its old file is
// deleted whenever a log object is made without the append switch, whether the switch is on or
// not, so a run never leaves a stale trace behind. Each line is appended in its own
// open-write-flush-close cycle, so the trace survives a crash up to its last line; a line that
// cannot be written is dropped without notice.
class TDLogFile {
public:
    explicit TDLogFile(std::string fileName, bool debug, bool timeStamps = true, bool header = true,
                       bool append = false);

    // Appends `line` by the line rules of formatLine, with the current time as stamp.
    void add(std::string_view line) const;

    // A line that is exactly "-" or "=" becomes 80 of that character. A line that then starts
    // with "!", "-" or "=" is written without that character and without time stamp (separator
    // lines are therefore 79 characters long); any other line follows the time stamp and three
    // blanks when time stamps are on.
    static std::string formatLine(std::string_view line, bool timeStamps, std::string_view stamp);
    // The current time in the user's long time format.
    static std::string timeStamp();

    const std::string& fileName() const { return m_fileName; }
    bool debug() const { return m_debug; }
    bool header() const { return m_header; }

private:
    std::string m_fileName;
    bool m_debug;
    bool m_timeStamps;
    bool m_header;
};

}  // namespace lexadon
