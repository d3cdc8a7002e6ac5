#include "DbError.h"

#include <cerrno>
#include <cstring>

namespace lexadon {

void throwCorrupt(const std::string& path, const std::string& what) {
    throw DbError("Die Datei '" + path + "' ist beschädigt: " + what);
}

void throwIoError(const std::string& path, const std::string& what) {
    const int err = errno;
    throw DbError("Ein-/Ausgabefehler bei '" + path + "': " + what + " (" + std::strerror(err) + ")");
}

}  // namespace lexadon
