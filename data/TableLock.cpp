#include "TableLock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <map>
#include <mutex>
#include <utility>

#include "DbError.h"

namespace lexadon {

namespace {

struct Uses {
    int shared = 0;
    bool exclusive = false;
};

// The registry is never destroyed: a table object that itself lives until program exit (a static)
// releases its lock after ordinary statics are gone.
std::mutex& registryMutex() {
    static auto* m = new std::mutex;
    return *m;
}

std::map<std::pair<std::uint64_t, std::uint64_t>, Uses>& registry() {
    static auto* r = new std::map<std::pair<std::uint64_t, std::uint64_t>, Uses>;
    return *r;
}

// dBASE IV engines lock records at 0xEFFFFFFE - n and appends at 0xEFFFFFFF; a whole-table lock
// covers 0x40000000 up to and including 0xEFFFFFFF.
constexpr off_t kDbaseRangeStart = 0x40000000LL;
constexpr off_t kDbaseRangeLength = 0xB0000000LL;

bool lockRange(int fd, short type, off_t start, off_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

std::string inUseMessage(const std::string& path) {
    return "Die Tabelle '" + path + "' wird bereits verwendet und kann nicht geöffnet werden";
}

}  // namespace

std::unique_ptr<TableLock> TableLock::acquire(int fd, const std::string& path, bool exclusive) {
    struct stat st {};
    if (fstat(fd, &st) != 0)
        throwIoError(path, "Dateistatus nicht lesbar");
    const auto key = std::make_pair(static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino));

    std::lock_guard<std::mutex> guard(registryMutex());
    Uses& uses = registry()[key];
    if (uses.exclusive || (exclusive && uses.shared > 0)) {
        if (!uses.exclusive && uses.shared == 0)
            registry().erase(key);
        throw DbError(exclusive
                          ? "Die Tabelle '" + path + "' ist bereits geöffnet und kann nicht exklusiv geöffnet werden"
                          : "Die Tabelle '" + path + "' ist exklusiv geöffnet");
    }

    // Another process: the marker byte tells shared from exclusive use.
    if (!lockRange(fd, exclusive ? F_WRLCK : F_RDLCK, kUseMarker, 1) ||
        (exclusive && !lockRange(fd, F_WRLCK, kDbaseRangeStart, kDbaseRangeLength))) {
        if (uses.shared == 0 && !uses.exclusive)
            registry().erase(key);
        throw DbError(inUseMessage(path));
    }

    if (exclusive)
        uses.exclusive = true;
    else
        ++uses.shared;
    return std::unique_ptr<TableLock>(new TableLock(key.first, key.second, exclusive));
}

TableLock::~TableLock() {
    // The fcntl locks go with the file descriptor, which the owner closes after this.
    std::lock_guard<std::mutex> guard(registryMutex());
    auto it = registry().find({m_dev, m_ino});
    if (it == registry().end())
        return;
    if (m_exclusive)
        it->second.exclusive = false;
    else
        --it->second.shared;
    if (it->second.shared <= 0 && !it->second.exclusive)
        registry().erase(it);
}

}  // namespace lexadon
