/*
 * Keeps the trace log as a file name and reopens the file for each line. The constructor makes an
 * old log file writable and deletes it unless appending; add formats a line through formatLine
 * with an optional time stamp from timeStamp, then appends it.
 */
#include "TDLogFile.h"

#include <sys/stat.h>

#include <locale.h>
#include <cstdio>
#include <ctime>

namespace lexadon {

TDLogFile::TDLogFile(std::string fileName, bool debug, bool timeStamps, bool header, bool append)
    : m_fileName(std::move(fileName)), m_debug(debug), m_timeStamps(timeStamps), m_header(header) {
    struct stat info {};
    // Only a regular file is touched; a missing path or a directory is left as it is. Read-write
    // for the owner lets a previously read-only log be written again.
    if (::stat(m_fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        ::chmod(m_fileName.c_str(), S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
        if (!append)
            std::remove(m_fileName.c_str());
    }
}

// "-" becomes 80 dashes, then loses its first one, giving 79; "!note" gives "note" unstamped;
// "abc" gives "12:00:00   abc" with stamps on. An empty line still gets the stamp.
std::string TDLogFile::formatLine(std::string_view line, bool timeStamps, std::string_view stamp) {
    std::string text(line);
    if (text == "-" || text == "=")
        text.assign(80, text[0]);
    if (!text.empty() && (text[0] == '!' || text[0] == '-' || text[0] == '='))
        return text.substr(1);
    if (!timeStamps)
        return text;
    return std::string(stamp) + "   " + text;
}

std::string TDLogFile::timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct instead of shared static storage.
    localtime_r(&now, &local);
    char buffer[128] = {};
    // The user's time format from the environment, whatever the program set as its own locale.
    if (locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr))) {
        strftime_l(buffer, sizeof buffer, "%X", &local, user);
        freelocale(user);
    } else {
        std::strftime(buffer, sizeof buffer, "%H:%M:%S", &local);
    }
    return buffer;
}

void TDLogFile::add(std::string_view line) const {
    if (!m_debug)
        return;
    // The clock is read only when a stamp will be written.
    const std::string text = formatLine(line, m_timeStamps, m_timeStamps ? timeStamp() : std::string());
    // A file that cannot be opened loses this line only; later lines try again.
    std::FILE* file = std::fopen(m_fileName.c_str(), "a");
    if (!file)
        return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputc('\n', file);
    std::fflush(file);
    std::fclose(file);
}

}  // namespace lexadon
