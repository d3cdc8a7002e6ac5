// chapter CODE: the status-bar chapter line the lookup window shows for that code.
#include <iostream>

#include "ChapterIndicator.h"
#include "Cp1252.h"
#include "ToolCommon.h"

namespace lexadon::tool {

namespace {

int runChapter(const std::vector<std::string>& argv) {
    const Args args = parseArgs(argv, {}, {});
    if (args.positional.size() != 1)
        throw UsageError("Genau ein Kode ist anzugeben");
    std::cout << cp1252ToUtf8(chapterLine(argToCp1252(args.positional.front()))) << "\n";
    return 0;
}

const RegisterCommand kChapter{{"chapter", "chapter CODE", runChapter}};

}  // namespace

}  // namespace lexadon::tool
