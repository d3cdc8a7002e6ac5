// generate [--records N] [--seed S]: a deterministic synthetic ICD10.DBF.
#include <iostream>

#include "ThesaurusGenerator.h"
#include "ToolCommon.h"

namespace lexadon::tool {

namespace {

// Digits only and at most nine of them, so the value fits std::uint32_t; "", "-5" and "1e3" are
// rejected, while "0" is accepted. The same check serves --seed.
std::uint32_t parseCount(const std::string& text, const std::string& option) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9)
        throw UsageError("--" + option + " erwartet eine ganze Zahl, nicht '" + text + "'");
    return static_cast<std::uint32_t>(std::stoul(text));
}

int runGenerate(const std::vector<std::string>& argv) {
    const Args args = parseArgs(argv, {"dir", "records", "seed"}, {});
    if (!args.positional.empty())
        throw UsageError("Unerwartetes Argument '" + args.positional.front() + "'");
    GeneratorOptions options;
    if (args.has("records"))
        options.records = parseCount(args.get("records"), "records");
    if (args.has("seed"))
        options.seed = parseCount(args.get("seed"), "seed");
    // A missing trailing slash is added so the file name can simply be appended, e.g. "out" gives
    // "out/ICD10.DBF".
    std::string dir = args.dir();
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    // Progress is shown only at 0 and 100 around the single write call, then closed before the
    // summary line.
    showProgress("Erzeuge Tabelle", 0);
    writeGeneratedThesaurus(dir + "ICD10.DBF", options);
    showProgress("Erzeuge Tabelle", 100);
    endProgress();
    // The summary goes to stderr, which keeps stdout free of anything but command output.
    std::cerr << options.records << " Datensätze nach " << dir << "ICD10.DBF geschrieben\n";
    return 0;
}

const RegisterCommand kGenerate{{"generate", "generate [--dir DIR] [--records N] [--seed S]", runGenerate}};

}  // namespace

}  // namespace lexadon::tool
