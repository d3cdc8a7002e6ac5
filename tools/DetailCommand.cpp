// detail RECNO: the detail report of that record as the lookup window shows it.
#include <algorithm>
#include <iostream>

#include "Cp1252.h"
#include "DbError.h"
#include "DetailReport.h"
#include "Table.h"
#include "ToolCommon.h"

namespace lexadon::tool {

namespace {

int runDetail(const std::vector<std::string>& argv) {
    const Args args = parseArgs(argv, {"dir"}, {});
    if (args.positional.size() != 1)
        throw UsageError("Genau eine Satznummer ist anzugeben");
    const std::string& number = args.positional.front();
    // Nine digits at most keeps stoul in range on every platform, since 999999999 is below 2^32;
    // "0" passes here but fails the range check below.
    if (number.empty() || number.size() > 9 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw UsageError("Ungültige Satznummer '" + number + "'");
    const std::size_t recno = std::stoul(number);

    Table table;
    table.setDatabaseName(args.dir());
    table.open();
    // Record numbers count from 1, so a table of 300 rows accepts 1 through 300.
    if (recno < 1 || recno > table.rowCount())
        throw DbError("Die Tabelle '" + table.filePath(".DBF") + "' hat keinen Datensatz " + number);
    table.moveToRow(recno - 1);  // physical order: row i is record i + 1

    std::string report = cp1252ToUtf8(buildDetailReport(detailFields(table)));
    // Each carriage return becomes a line feed, so a CR LF pair in the report prints as an empty
    // line.
    std::replace(report.begin(), report.end(), '\r', '\n');
    std::cout << report << std::flush;
    return 0;
}

const RegisterCommand kDetail{{"detail", "detail [--dir DIR] RECNO", runDetail}};

}  // namespace

}  // namespace lexadon::tool
