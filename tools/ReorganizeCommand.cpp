// reorganize: the data reorganisation without windows; the progress notices go to stderr.
#include <sys/stat.h>

#include <iostream>

#include "Cp1252.h"
#include "Reorganisation.h"
#include "Table.h"
#include "ToolCommon.h"

namespace lexadon::tool {

namespace {

// Returns 1 with the fatal message when the folder's .DBF file cannot be stat'ed or when
// reorganiseThesaurus throws. Otherwise it returns 0.
int runReorganize(const std::vector<std::string>& argv) {
    const Args args = parseArgs(argv, {"dir"}, {});
    if (!args.positional.empty())
        throw UsageError("Unerwartetes Argument '" + args.positional.front() + "'");
    Table table;
    table.setDatabaseName(args.dir());
    struct stat st {};
    // Only the existence of the table file is checked, and this happens before any reorganisation
    // starts.
    if (stat(table.filePath(".DBF").c_str(), &st) != 0) {
        std::cerr << kReorganisationFatalMessage << '\n';
        return 1;
    }
    ReorganisationHooks hooks;
    // Each notice becomes one tab-separated stderr line of caption, text and position. It is
    // flushed at once, so the notices show while the run continues.
    hooks.showNotice = [](std::string_view caption, std::string_view text, int position) {
        std::cerr << cp1252ToUtf8(caption) << '\t' << cp1252ToUtf8(text) << '\t' << position << '\n' << std::flush;
    };
    try {
        reorganiseThesaurus(table, hooks);
    } catch (const std::exception& e) {
        // The exception text follows in parentheses after the fixed message.
        std::cerr << kReorganisationFatalMessage << '\n' << "(" << e.what() << ")\n";
        return 1;
    }
    return 0;
}

const RegisterCommand kReorganize{{"reorganize", "reorganize [--dir DIR]", runReorganize}};

}  // namespace

}  // namespace lexadon::tool
