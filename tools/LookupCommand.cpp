// lookup --diagnosis TEXT | --code TEXT: the window's sort switch for that search edit, then TEXT
// typed into it one character at a time with the window's own key-press logic.
#include <iostream>

#include "Cp1252.h"
#include "LookupKeys.h"
#include "LookupSteps.h"
#include "Table.h"
#include "ToolCommon.h"

namespace lexadon::tool {

namespace {

// Binds the table to the --dir folder, lets LookupSteps switch the sort order for the chosen edit,
// and then feeds the text through keyPress one character at a time. Each character prints one
// tab-separated line: the character, then "close", "ok" or the key logic's message, then the edit
// text so far and the current record.
int runLookup(const std::vector<std::string>& argv) {
    const Args args = parseArgs(argv, {"dir", "diagnosis", "code"}, {});
    if (!args.positional.empty())
        throw UsageError("Unerwartetes Argument '" + args.positional.front() + "'");
    // Giving both options, or neither, makes the two has() results equal, so both cases are
    // refused and exactly one option passes.
    if (args.has("diagnosis") == args.has("code"))
        throw UsageError("Genau eine der Optionen --diagnosis und --code ist anzugeben");
    const LookupEdit edit = args.has("diagnosis") ? LookupEdit::Diagnosis : LookupEdit::Code;
    const std::string typed = argToCp1252(args.get(args.has("diagnosis") ? "diagnosis" : "code"));

    Table table;
    table.setDatabaseName(args.dir());
    LookupKeys& keys = lookupKeys();
    LookupSteps steps(table, keys, nullptr);
    steps.switchOrder(edit);

    LookupEditState state;
    for (char c : typed) {
        const LookupKeyResult r = steps.keyPress(edit, state, c);
        // A character that the key logic swallowed, or one that closed the window, is not added to
        // the edit text. Any other character goes through typeIntoEdit, which keeps the edit
        // within its maximum length.
        if (!r.swallowed && !r.closeWindow)
            typeIntoEdit(state, c, maxEditLength(edit));
        std::cout << cp1252ToUtf8(std::string(1, c)) << '\t'
                  << (r.closeWindow       ? std::string("close")
                      : r.message.empty() ? "ok"
                                          : cp1252ToUtf8(r.message))
                  << '\t' << cp1252ToUtf8(state.text) << '\t' << recordLine(table) << '\n';
        // The line for the closing character is still printed, and the characters after it are
        // never fed.
        if (r.closeWindow)
            break;
    }
    std::cout << std::flush;
    return 0;
}

const RegisterCommand kLookup{{"lookup", "lookup [--dir DIR] --diagnosis TEXT | --code TEXT", runLookup}};

}  // namespace

}  // namespace lexadon::tool
