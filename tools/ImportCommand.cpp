// import --alphabet FILE --codes FILE [--groups FILE] [--dir DIR] [--force]: builds ICD10.DBF and
// ICD10.MDX from the publisher's release files.
#include <iostream>
#include <sstream>

#include "ThesaurusImport.h"
#include "ToolCommon.h"

namespace lexadon::tool {

namespace {

// Builds the import report: counts per code kind, texts cut, unknown codes with their sample list,
// and the optional lines only when their count is nonzero.
std::string summaryText(const ImportSummary& s, const std::string& dir) {
    std::ostringstream out;
    out << s.records << " Datensätze nach " << dir << "/ICD10.DBF geschrieben (" << layoutName(s.layout)
        << ", Kodeliste mit " << s.codeListFields << " Feldern und " << s.codeListCodes << " Kodes)\n";
    out << "  Kode ohne Kennzeichen:  " << s.plain << "\n";
    out << "  Kreuzkode (+):          " << s.dagger << "\n";
    out << "  Sternkode (*):          " << s.star << "\n";
    out << "  Zusatzkode (!):         " << s.additional << "\n";
    out << "  Verweis ohne Kode:      " << s.references << "\n";
    out << "  mit Fachgruppen:        " << s.withGroups << "\n";
    out << "Texte auf 120 Zeichen gekürzt: " << s.textsCut << "\n";
    out << "Kodes, die die Kodeliste nicht kennt: " << s.unknownCodes << " (in " << s.unknownCodeRecords
        << " Datensätzen, ohne Einschränkungen übernommen)";
    // The first sample is preceded by ": " and the others by ", "; with 12 unknown codes and 5
    // samples the line ends ": A, B, C, D, E, …".
    for (std::size_t i = 0; i < s.unknownSample.size(); ++i)
        out << (i == 0 ? ": " : ", ") << s.unknownSample[i];
    if (s.unknownCodes > s.unknownSample.size())
        out << ", …";
    out << "\n";
    if (s.skippedInvalid != 0)
        out << "Als ungültig markierte Einträge übersprungen: " << s.skippedInvalid << "\n";
    if (s.replacedCharacters != 0)
        out << "Zeichen ohne Entsprechung in Windows-1252 durch '?' ersetzt: " << s.replacedCharacters << "\n";
    return out.str();
}

int runImport(const std::vector<std::string>& argv) {
    // "force" sits in the last list and is only ever tested with has(), never read as a value.
    const Args args = parseArgs(argv, {"dir", "alphabet", "codes", "groups"}, {"force"});
    if (!args.positional.empty())
        throw UsageError("Unerwartetes Argument '" + args.positional.front() + "'");
    if (!args.has("alphabet") || !args.has("codes"))
        throw UsageError("--alphabet und --codes sind nötig");
    ImportOptions options;
    options.alphabetPath = args.get("alphabet");
    options.codesPath = args.get("codes");
    options.groupsPath = args.get("groups");
    options.dir = args.dir();
    options.force = args.has("force");

    ThesaurusImport importer(options);
    std::string shown;
    // shown holds the step currently on display; when the step name changes, the old display is
    // closed before the new one starts, so only one progress line is ever open.
    importer.setProgress([&](const std::string& step, int percent) {
        if (!shown.empty() && shown != step)
            endProgress();
        shown = step;
        showProgress(step, percent);
    });
    ImportSummary summary;
    // Any exception first closes an open progress display and is then rethrown unchanged, so the
    // display is closed on the failing path as well as on the normal one.
    try {
        summary = importer.run();
    } catch (...) {
        if (!shown.empty())
            endProgress();
        throw;
    }
    if (!shown.empty())
        endProgress();
    // Trailing slashes are stripped for display only, keeping a lone "/", so "data//" is reported
    // as "data/ICD10.DBF".
    std::string shownDir = options.dir;
    while (shownDir.size() > 1 && shownDir.back() == '/')
        shownDir.pop_back();
    std::cerr << summaryText(summary, shownDir);
    return 0;
}

const RegisterCommand kImport{
    {"import",
     "import --alphabet FILE --codes FILE [--groups FILE] [--dir DIR] [--force]\n"
     "  Baut ICD10.DBF und ICD10.MDX aus den Dateien einer Ausgabe der ICD-10-GM:\n"
     "  --alphabet  Alphabet 2010 (';'), aktuelles Alphabet ('|'), Alpha-ID oder Alpha-ID-SE\n"
     "  --codes     systematische Kodeliste (27 Felder wie 2011 oder 28 Felder wie 2025)\n"
     "  --groups    Fachgruppen nach Kodebereichen (z. B. thesaurus/fachgruppen.tsv)\n"
     "  --force     eine vorhandene Tabelle ersetzen\n"
     "  Dateien in UTF-8 oder ISO-8859-1/Windows-1252.",
     runImport}};

}  // namespace

}  // namespace lexadon::tool
