/*
 * Small text and file helpers: blank checks and padding, a forgiving integer parse, and removal of
 * a table's production index by clearing two header bytes of the table file and then deleting the
 * index file.
 */
#include "Ownfunc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "DbError.h"

namespace lexadon {

bool IsBlank(std::string_view text) {
    for (char c : text)
        if (c != ' ')
            return false;
    return true;
}

std::string Spaces(std::int32_t count) {
    return count > 0 ? std::string(static_cast<std::size_t>(count), ' ') : std::string();
}

std::int32_t LenientStrToInt(std::string_view text) {
    std::string collected;
    for (char c : text) {
        if (c == ' ' || c == '+')
            continue;
        if (c >= '0' && c <= '9') {
            collected += c;
        } else if (c == '-' && collected.empty()) {
            collected += c;
        } else {
            break;
        }
    }
    if (collected.empty() || collected == "-")
        return 0;

    const bool negative = collected[0] == '-';
    long long value = 0;
    // Accumulation stops once the value passes INT_MAX + 1, so a long run of digits cannot
    // overflow. INT_MAX + 1 itself is kept, so "-2147483648" yields INT_MIN while "2147483648"
    // raises ConvertError.
    for (std::size_t i = negative ? 1 : 0; i < collected.size(); ++i) {
        value = value * 10 + (collected[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;  // already out of range either way
    }
    if (negative)
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        throw ConvertError("'" + collected + "' ist kein gültiger Integerwert");
    return static_cast<std::int32_t>(value);
}

void ResetProductionIndex(const std::string& baseName) {
    const std::string dbf = baseName + ".DBF";
    struct stat st {};
    // Any failure of stat, not only a missing file, returns without changing anything.
    if (stat(dbf.c_str(), &st) != 0)
        return;

    const int fd = ::open(dbf.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        throwIoError(dbf, "Öffnen zum Schreiben fehlgeschlagen");
    const char zeros[2] = {0, 0};
    ssize_t n;
    do {
        // Writes both bytes at offset 28 in one call and retries when a signal interrupts it; a
        // short write is reported as EIO.
        n = pwrite(fd, zeros, sizeof zeros, 28);
    } while (n < 0 && errno == EINTR);
    if (n != static_cast<ssize_t>(sizeof zeros)) {
        if (n >= 0)
            errno = EIO;
        // errno is saved across close so that throwIoError reports the write failure and not the
        // close.
        const int err = errno;
        ::close(fd);
        errno = err;
        throwIoError(dbf, "Schreiben des Tabellenkopfs fehlgeschlagen");
    }
    if (::close(fd) != 0)
        throwIoError(dbf, "Schließen fehlgeschlagen");
    DeleteFileIfPresent(baseName + ".MDX");
}

bool DeleteFileIfPresent(const std::string& fileName) {
    struct stat st {};
    if (stat(fileName.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    if (S_ISDIR(st.st_mode))
        return true;  // a folder of that name is no file to delete
    // Opening for reading first checks that the file is accessible at all; O_NONBLOCK keeps a
    // named pipe from waiting for a writer.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::close(fd) != 0)
        return false;
    return ::unlink(fileName.c_str()) == 0;
}

}  // namespace lexadon
