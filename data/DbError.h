#pragma once

#include <stdexcept>
#include <string>

namespace lexadon {

// Every failure of the data layer. The message is the German text the user reads in the
// application's error report, so it must stand on its own (name the file and what went wrong).
// Messages are UTF-8, like the file paths they name; record data stays Windows-1252.
class DbError : public std::runtime_error {
public:
    explicit DbError(const std::string& message) : std::runtime_error(message) {}
};

// A file that is not what it claims to be. All structural checks of the readers go through
// here so that damaged files always give the same form of message.
[[noreturn]] void throwCorrupt(const std::string& path, const std::string& what);

// An operating-system call failed; errno is appended in words.
[[noreturn]] void throwIoError(const std::string& path, const std::string& what);

}  // namespace lexadon
