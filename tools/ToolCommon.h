#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ThesaurusLayout.h"

namespace lexadon {
class Table;
}

namespace lexadon::tool {

// Wrong use of the command line: exit status 2 with the command's usage text.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// Parsed arguments of one command: options (--name value, or --flag) and positional arguments.
struct Args {
    std::map<std::string, std::string> options;
    std::vector<std::string> positional;

    bool has(const std::string& name) const { return options.count(name) != 0; }
    std::string get(const std::string& name, const std::string& fallback = {}) const;
    std::string dir() const { return get("dir", "."); }
};

// `valued` lists the options that take a value; every other --name is a flag. Unknown options
// raise UsageError.
Args parseArgs(const std::vector<std::string>& argv, const std::vector<std::string>& valued,
               const std::vector<std::string>& flags);

// A command-line argument (UTF-8) as Windows-1252; UsageError when it cannot be represented.
std::string argToCp1252(const std::string& utf8);

// Number of records, then the twelve fields as read, tab-separated, in UTF-8.
std::string recordLine(const Table& table);

// Progress on stderr when it is a terminal: "text  [#####     ]  45 %".
void showProgress(const std::string& text, int percent);
void endProgress();

struct Command {
    std::string name;
    std::string usage;  // one or more lines, shown for --help and wrong use
    std::function<int(const std::vector<std::string>&)> run;
};

// Every command of the tool; each command file adds its own entry (see ToolMain.cpp).
std::vector<Command>& commands();

struct RegisterCommand {
    explicit RegisterCommand(Command c) { commands().push_back(std::move(c)); }
};

}  // namespace lexadon::tool
