/*
 * Holds the helpers shared by the tool's commands. parseArgs turns argv into Args, and argToCp1252
 * converts UTF-8 arguments to Windows-1252 or raises UsageError. recordLine formats the current
 * table record as one UTF-8 line, and showProgress with endProgress draws a bar on stderr only
 * when it is a terminal. commands() is the registry that each command file fills during static
 * initialisation through a RegisterCommand object.
 */
#include "ToolCommon.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "Cp1252.h"
#include "Table.h"

namespace lexadon::tool {

// A flag returns "" here, and an option that was never given returns fallback.
std::string Args::get(const std::string& name, const std::string& fallback) const {
    auto it = options.find(name);
    return it == options.end() ? fallback : it->second;
}

// Walks argv once. A bare "--" ends option parsing, so every later word is positional even if it
// starts with "--". Single-dash words are positional too, and a repeated option keeps its last
// value. Example: {"--dir","d","--","--code"} gives dir=d and positional {"--code"}.
Args parseArgs(const std::vector<std::string>& argv, const std::vector<std::string>& valued,
               const std::vector<std::string>& flags) {
    Args args;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a.size() > 2 && a.rfind("--", 0) == 0) {
            const std::string name = a.substr(2);
            if (std::find(valued.begin(), valued.end(), name) != valued.end()) {
                if (i + 1 >= argv.size())
                    throw UsageError("Option --" + name + " braucht einen Wert");
                // The ++i consumes the next word as the value, even when that word itself starts
                // with "--".
                args.options[name] = argv[++i];
            } else if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
                args.options[name] = "";
            } else {
                throw UsageError("Unbekannte Option --" + name);
            }
        } else {
            args.positional.push_back(a);
        }
    }
    return args;
}

std::string argToCp1252(const std::string& utf8) {
    std::optional<std::string> s = utf8ToCp1252(utf8);
    if (!s)
        throw UsageError("Das Argument '" + utf8 + "' enthält Zeichen, die Windows-1252 nicht darstellen kann");
    return *s;
}

std::string recordLine(const Table& table) {
    // The line starts with recNo, followed by each of the kFieldCount fields in Field order.
    std::string line = std::to_string(table.recNo());
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        line += '\t';
        line += cp1252ToUtf8(table.fieldView(static_cast<Field>(i)));
    }
    return line;
}

void showProgress(const std::string& text, int percent) {
    if (!isatty(STDERR_FILENO))
        return;
    const int width = 30;
    const int filled = std::max(0, std::min(width, percent * width / 100));
    std::fprintf(stderr, "\r%-28s [%s%s] %3d %%", text.c_str(),
                 std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(width - filled), ' ').c_str(), percent);
    std::fflush(stderr);
}

// Moves past the bar's line, so that later output does not land on it.
void endProgress() {
    if (isatty(STDERR_FILENO))
        std::fputs("\n", stderr);
}

// The list is a function-local static, so it already exists when RegisterCommand constructors in
// other files push into it during static initialisation, whatever order those run in.
std::vector<Command>& commands() {
    static std::vector<Command> list;
    return list;
}

}  // namespace lexadon::tool
