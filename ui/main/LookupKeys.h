#pragma once

#include <string>

namespace lexadon {

// The keys last sought by the incremental lookup, shared by the diagnosis and the code edit:
// `current` in the form of the active index's column, `previous` as it stood before the last
// keystroke that sought, so that a refused keystroke can put it back. Both are empty at start;
// every sort switch and every blank typed into either edit empties them.
struct LookupKeys {
    std::string current;
    std::string previous;

    void clear() {
        current.clear();
        previous.clear();
    }
};

// The program's one pair of keys (module-level, not a member of the window), released at exit.
LookupKeys& lookupKeys();

}  // namespace lexadon
