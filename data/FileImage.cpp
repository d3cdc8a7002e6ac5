/*
 * Reads a table or index file whole into a byte vector and derives the upper-cased table name that
 * an index header records. Both are plain functions with no shared state.
 */
#include "FileImage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "DbError.h"

namespace lexadon {

std::vector<char> readWholeFile(int fd, const std::string& path) {
    struct stat st {};
    if (fstat(fd, &st) != 0)
        throwIoError(path, "Dateigröße nicht lesbar");
    if (!S_ISREG(st.st_mode))
        throwCorrupt(path, "keine gewöhnliche Datei");
    std::vector<char> image(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < image.size()) {
        // pread at offset `done` resumes exactly after the bytes already read and leaves the
        // descriptor's file position alone; EINTR retries the same read.
        const ssize_t n = pread(fd, image.data() + done, image.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwIoError(path, "Lesen fehlgeschlagen");
        }
        if (n == 0)
            break;  // the file shrank while reading
        done += static_cast<std::size_t>(n);
    }
    image.resize(done);
    return image;
}

std::string tableBaseName(const std::string& path) {
    // With no slash, npos + 1 wraps to 0 and the whole path is kept. Only the last dot is cut and
    // only ASCII letters are raised, so "/d/a.b.dbf" gives "A.B".
    std::string name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

}  // namespace lexadon
