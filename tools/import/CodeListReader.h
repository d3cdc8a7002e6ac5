#pragma once

#include <functional>

#include "CodeList.h"

namespace lexadon {

class ReleaseFile;

// Reads the systematic code list of a release: one `;`-separated line per code, no header.
//
// Two layouts are known and told apart by their field count. The 28-field layout (2025 and the
// years around it) has: level; terminal; kind; chapter; first code of the block; code with its
// marks; code without marks; code without point; title; the titles of the 3-, 4- and 5-character
// code; the two billing uses; four mortality lists; the morbidity list; sex (9, M, W); sex error
// type (9, M, K); lower age; upper age; age error type (9, M, K); very rare (J/N); has content
// (J/N); IfSG reporting (J/N); IfSG laboratory (J/N). The 27-field layout (2011) lacks the three
// further title fields and gives each age limit twice, an older three-digit form first. Ages are
// 9999 (none), t000..t365 (days) or j000..j124 (years).
//
// Every line must have the field count of the first; any unknown value is refused with its line.
class CodeListReader {
public:
    // `progress` receives the share of the file read, 0..100, now and then.
    static CodeList read(ReleaseFile& file, const std::function<void(int)>& progress = {});
};

}  // namespace lexadon
