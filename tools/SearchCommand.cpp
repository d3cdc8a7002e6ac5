// search [--group N] QUERY: the full-text search, printing the hit list as the full-text window
// shows it (closing line included) and the window's last caption on stderr.
#include <charconv>
#include <iostream>

#include "Cp1252.h"
#include "FullTextScan.h"
#include "Ownfunc.h"
#include "Table.h"
#include "ToolCommon.h"

namespace lexadon::tool {

namespace {

// Accepts only a whole decimal number from 0 to 14. For example, "7" gives 7, while "3x", "-1" and
// "15" raise UsageError.
int parseGroup(const std::string& text) {
    int index = -1;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), index);
    // The ptr check refuses trailing characters, because from_chars stops at them without
    // reporting an error.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || index < 0 || index > 14)
        throw UsageError("Die Fachgruppe muss eine Zahl von 0 bis 14 sein, nicht '" + text + "'");
    return index;
}

int runSearch(const std::vector<std::string>& argv) {
    const Args args = parseArgs(argv, {"dir", "group"}, {});
    if (args.positional.size() != 1)
        throw UsageError(args.positional.empty() ? "Suchtext fehlt" : "Nur ein Suchtext erlaubt");
    const std::string query = argToCp1252(args.positional.front());
    // -1 stands for "no group given" and is passed to scan.run unchanged.
    const int group = args.has("group") ? parseGroup(args.get("group")) : -1;
    // A blank query stops with status 1 before the table is touched.
    if (IsBlank(query)) {
        std::cerr << "Kein Suchtext angegeben!\n";
        return 1;
    }

    Table table;
    table.setDatabaseName(args.dir());
    bool cancel = false;
    // The caption starts as kWindowCaption, so stderr still gets a caption when the scan never
    // sets one.
    std::string caption(kWindowCaption);
    std::string out;
    FullTextScan::Hooks hooks;
    // The hooks capture query, out and caption by reference; all of them live until this function
    // returns, after scan.run.
    hooks.readQuery = [&] { return query; };
    // Hit lines are collected in out and written to stdout only after the scan has finished.
    hooks.appendLine = [&](std::string_view line) {
        out += cp1252ToUtf8(line);
        out += '\n';
    };
    hooks.setCaption = [&](std::string_view c) { caption.assign(c); };
    FullTextScan scan(table, cancel, std::move(hooks));
    scan.run(group);
    std::cout << out << std::flush;
    std::cerr << cp1252ToUtf8(caption) << '\n';
    return 0;
}

const RegisterCommand kSearch{{"search", "search [--dir DIR] [--group N] QUERY", runSearch}};

}  // namespace

}  // namespace lexadon::tool
