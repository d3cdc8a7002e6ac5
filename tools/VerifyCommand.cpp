// verify: the structural check of ICD10.DBF and ICD10.MDX; a summary on stdout, faults on stderr.
#include <iostream>

#include "IndexVerifier.h"
#include "Table.h"
#include "ToolCommon.h"

namespace lexadon::tool {

namespace {

// Draws the progress bar at 0 and 100 around verifyFiles, which only shows on a terminal. Then it
// writes the notes to stdout and each fault to stderr, and exits 1 with the fault count when the
// report is not ok.
int runVerify(const std::vector<std::string>& argv) {
    const Args args = parseArgs(argv, {"dir"}, {});
    if (!args.positional.empty())
        throw UsageError("Unerwartetes Argument '" + args.positional.front() + "'");
    Table table;
    table.setDatabaseName(args.dir());
    showProgress("Prüfe Tabelle und Index", 0);
    const VerifyReport report = IndexVerifier::verifyFiles(table.filePath(".DBF"), table.filePath(".MDX"));
    showProgress("Prüfe Tabelle und Index", 100);
    // Ends the bar's line before the report, so the first note starts on a fresh line.
    endProgress();
    for (const std::string& note : report.notes)
        std::cout << note << '\n';
    for (const std::string& fault : report.faults)
        std::cerr << "Fehler: " << fault << '\n';
    if (!report.ok()) {
        std::cout << report.faults.size() << " Fehler gefunden\n";
        return 1;
    }
    std::cout << "Keine Fehler gefunden\n";
    return 0;
}

const RegisterCommand kVerify{{"verify", "verify [--dir DIR]", runVerify}};

}  // namespace

}  // namespace lexadon::tool
