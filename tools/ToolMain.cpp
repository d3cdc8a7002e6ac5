// lexadon-tool: the command-line companion of the program. Each command lives in its own file
// and registers itself in commands(); this file only dispatches.
#include <exception>
#include <iostream>

#include "ToolCommon.h"

using lexadon::tool::Command;
using lexadon::tool::commands;
using lexadon::tool::UsageError;

namespace {

// Lists only the first usage line of each command, in the order the commands were registered.
void printOverview(std::ostream& out) {
    out << "Aufruf: lexadon-tool BEFEHL [OPTIONEN]  (--help bei jedem Befehl)\n\nBefehle:\n";
    for (const Command& c : commands())
        out << "  " << c.usage.substr(0, c.usage.find('\n')) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    // With no command at all, the overview goes to stderr with exit 2; with --help or -h, it goes
    // to stdout with exit 0.
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        printOverview(argc < 2 ? std::cerr : std::cout);
        return argc < 2 ? 2 : 0;
    }
    const std::string name = argv[1];
    const std::vector<std::string> rest(argv + 2, argv + argc);
    for (const Command& c : commands()) {
        if (c.name != name)
            continue;
        // --help anywhere among the command's arguments prints its usage and exits 0 without
        // running the command. This holds even when --help is an option value or follows "--".
        for (const std::string& a : rest) {
            if (a == "--help") {
                std::cout << "Aufruf: lexadon-tool " << c.usage << "\n";
                return 0;
            }
        }
        // UsageError prints the message and usage and exits 2, and any other std::exception prints
        // only its text and exits 1. Otherwise the command's own return value is the exit status.
        try {
            return c.run(rest);
        } catch (const UsageError& e) {
            std::cerr << "lexadon-tool " << name << ": " << e.what() << "\nAufruf: lexadon-tool " << c.usage << "\n";
            return 2;
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            return 1;
        }
    }
    // No registered name matched, so the overview follows with exit 2.
    std::cerr << "lexadon-tool: unbekannter Befehl '" << name << "'\n";
    printOverview(std::cerr);
    return 2;
}
