#include "Reorganisation.h"

#include <array>
#include <utility>

#include "Ownfunc.h"
#include "SearchKey.h"
#include "Table.h"
#include "ThesaurusLayout.h"

namespace lexadon {

namespace {

constexpr std::string_view kCaption = "Reorganisieren";
constexpr std::string_view kProgram = "ICD10-Programm";
constexpr std::string_view kKeyField =
    "Erzeuge Schl\xFC"
    "sselfeld";  // Windows-1252 ü
constexpr std::string_view kSortDiagnosis = "Sortierung - Diagnose";
constexpr std::string_view kSortCode = "Sortierung - ICD10";

// Bar positions of the key loop: shown when the record counter has just reached the count.
constexpr std::array<std::pair<long, int>, 7> kKeyLoopSteps{{
    {10000, 5},
    {20000, 15},
    {35000, 30},
    {50000, 45},
    {60000, 55},
    {70000, 60},
    {80000, 70},
}};

}  // namespace

void reorganiseThesaurus(Table& table, const ReorganisationHooks& hooks) {
    auto notice = [&](std::string_view text, int position) {
        if (hooks.showNotice)
            hooks.showNotice(kCaption, text, position);
    };
    auto processMessages = [&] {
        if (hooks.processMessages)
            hooks.processMessages();
    };

    notice(kProgram, 0);
    table.setIndexName({});
    table.close();
    table.setExclusive(true);
    // Without the production-index flag and its file, the key loop below maintains no index.
    ResetProductionIndex(table.filePath(""));

    try {
        table.open();
        table.first();
        long counter = 1;
        while (!table.eof()) {
            processMessages();
            table.edit();
            table.setFieldAsString(Field::IndexFeld, MakeSearchKey(table.fieldView(Field::Text)));
            table.post();
            table.next();
            ++counter;
            for (const auto& [count, position] : kKeyLoopSteps)
                if (counter == count)
                    notice(kKeyField, position);
        }
        table.close();
    } catch (...) {
        // Records already posted stay written; the file is released so the caller can go on.
        table.cancel();
        try {
            table.close();
        } catch (...) {
        }
        throw;
    }

    notice(kSortDiagnosis, 75);
    processMessages();
    table.addIndexTag(kTagDiagnosis);
    notice(kSortCode, 85);
    processMessages();
    table.addIndexTag(kTagCode);
    notice(kProgram, 95);
    table.close();
}

}  // namespace lexadon
