#include "LookupKeys.h"

namespace lexadon {

// Function-local static: built on the first call, the same object on every call.
LookupKeys& lookupKeys() {
    static LookupKeys keys;
    return keys;
}

}  // namespace lexadon
