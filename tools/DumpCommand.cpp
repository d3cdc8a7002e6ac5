// dump [--order physical|diagnosis|code]: every record line in the chosen order.
#include <iostream>

#include "Table.h"
#include "ToolCommon.h"

namespace lexadon::tool {

namespace {

int runDump(const std::vector<std::string>& argv) {
    const Args args = parseArgs(argv, {"dir", "order"}, {});
    if (!args.positional.empty())
        throw UsageError("Unerwartetes Argument '" + args.positional.front() + "'");
    const std::string order = args.get("order", "physical");
    // The tag stays empty for physical order; any other unknown value is rejected before the table
    // is opened.
    std::string tag;
    if (order == "diagnosis")
        tag = std::string(kTagDiagnosis);
    else if (order == "code")
        tag = std::string(kTagCode);
    else if (order != "physical")
        throw UsageError("Unbekannte Reihenfolge '" + order + "'");

    Table table;
    table.setDatabaseName(args.dir());
    table.setIndexName(tag);
    table.open();
    std::string out;
    // The walk follows the tag set before open(), so the same loop prints physical, diagnosis or
    // code order.
    for (table.first(); !table.eof(); table.next()) {
        out += recordLine(table);
        out += '\n';
        // Output is written in chunks once the buffer passes 65536 bytes, which bounds memory for
        // large tables without a write per record.
        if (out.size() > (1u << 16)) {
            std::cout << out;
            out.clear();
        }
    }
    std::cout << out << std::flush;
    return 0;
}

const RegisterCommand kDump{{"dump", "dump [--dir DIR] [--order physical|diagnosis|code]", runDump}};

}  // namespace

}  // namespace lexadon::tool
