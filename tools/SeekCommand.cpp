// seek --order diagnosis|code KEY: first record, then the nearest record for KEY in that tag.
#include <iostream>

#include "Table.h"
#include "ToolCommon.h"

namespace lexadon::tool {

namespace {

// Opens the table with the chosen tag as its index, moves to the first record and then calls
// seekNearest with the key. The record line is printed unless isEmpty reports true.
int runSeek(const std::vector<std::string>& argv) {
    const Args args = parseArgs(argv, {"dir", "order"}, {});
    if (args.positional.size() != 1)
        throw UsageError("Genau ein Suchschlüssel erwartet");
    // A missing --order gives "", which falls through to the UsageError branch.
    const std::string order = args.get("order", "");
    std::string tag;
    if (order == "diagnosis")
        tag = std::string(kTagDiagnosis);
    else if (order == "code")
        tag = std::string(kTagCode);
    else
        throw UsageError("--order diagnosis oder --order code erwartet");
    // The key is converted like every other argument, so characters outside Windows-1252 stop the
    // command with UsageError.
    const std::string key = argToCp1252(args.positional.front());

    Table table;
    table.setDatabaseName(args.dir());
    table.setIndexName(tag);
    table.open();
    table.first();
    table.seekNearest(key);
    if (!table.isEmpty())
        std::cout << recordLine(table) << '\n';
    return 0;
}

const RegisterCommand kSeek{{"seek", "seek [--dir DIR] --order diagnosis|code KEY", runSeek}};

}  // namespace

}  // namespace lexadon::tool
