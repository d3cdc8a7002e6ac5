#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace lexadon {

// Shared or exclusive use of one table file, held for as long as the object lives.
//
// Inside the process a registry keyed by the file's device and inode counts the opens, so that
// two table objects on the same file see each other. Between processes an open-file-description
// lock (fcntl F_OFD_SETLK) on a byte far beyond any real data marks the use: shared opens hold a
// read lock, an exclusive open a write lock. An exclusive open also write-locks the range that
// dBASE-family engines use for record and append locks, so they cannot lock records meanwhile.
// A conflict fails at once; nothing ever waits.
class TableLock {
public:
    // `fd` must stay open while the lock lives; an exclusive lock needs it open for writing.
    static std::unique_ptr<TableLock> acquire(int fd, const std::string& path, bool exclusive);
    ~TableLock();
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

    bool exclusive() const { return m_exclusive; }

    // Byte that marks a use of the table by this engine (beyond the dBASE lock ranges).
    static constexpr std::int64_t kUseMarker = 0xF0000000LL;

private:
    TableLock(std::uint64_t dev, std::uint64_t ino, bool exclusive) : m_dev(dev), m_ino(ino), m_exclusive(exclusive) {}
    std::uint64_t m_dev;
    std::uint64_t m_ino;
    bool m_exclusive;
};

}  // namespace lexadon
