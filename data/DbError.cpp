/*
 * Raises DbError with one of two German message forms: one for a damaged file, and one for a
 * failed system call whose errno is turned into words.
 */
#include "DbError.h"

#include <cerrno>
#include <cstring>

namespace lexadon {

void throwCorrupt(const std::string& path, const std::string& what) {
    throw DbError("Die Datei '" + path + "' ist beschädigt: " + what);
}

namespace {

// The operating system's reason in German, for the errors a user can meet and act on.
std::string reasonOf(int err) {
    // Codes not listed fall to the default, which keeps both the number and the C library's
    // strerror text.
    switch (err) {
        case ENOENT:
            return "Datei oder Ordner nicht gefunden";
        case EACCES:
        case EPERM:
            return "Zugriff verweigert";
        case EROFS:
            return "Datenträger ist schreibgeschützt";
        case ENOSPC:
            return "kein Speicherplatz mehr auf dem Datenträger";
        case EDQUOT:
            return "Speicherkontingent erschöpft";
        case EIO:
            return "Lese- oder Schreibfehler des Datenträgers";
        case EISDIR:
            return "ist ein Ordner";
        case ENOTDIR:
            return "ein Teil des Pfades ist kein Ordner";
        case EBUSY:
            return "Datei wird verwendet";
        case EMFILE:
        case ENFILE:
            return "zu viele geöffnete Dateien";
        case ENAMETOOLONG:
            return "Dateiname zu lang";
        default:
            return "Systemfehler " + std::to_string(err) + ": " + std::strerror(err);
    }
}

}  // namespace

void throwIoError(const std::string& path, const std::string& what) {
    // errno is saved before the message is built, since the string operations that follow may
    // change it; callers that clean up after a failure restore errno before calling here.
    const int err = errno;
    throw DbError("Ein-/Ausgabefehler bei '" + path + "': " + what + " (" + reasonOf(err) + ")");
}

}  // namespace lexadon
