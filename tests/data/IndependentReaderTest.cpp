// A table written by us must read identically with an independent dBASE reader (Python dbfread).
#include <gtest/gtest.h>

#include <fstream>

#include "Cp1252.h"
#include "DbfFile.h"
#include "TempDir.h"
#include "ThesaurusGenerator.h"
#include "ThesaurusLayout.h"

namespace lexadon {
namespace {

// Fails rather than skips when the module is missing, so a machine without it cannot pass
// silently.
TEST(IndependentReader, DbfreadSeesEveryRecordAsWeWroteIt) {
    if (test::runCommand("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0)
        GTEST_FAIL() << "python3-dbfread is not installed (scripts/deps installs it)";
    test::TempDir dir;
    const auto rows = generateThesaurus({300, 11});
    DbfWriter writer = thesaurusWriter();
    for (const auto& r : rows)
        writer.append(r);
    writer.write(dir.file("ICD10.DBF"));

    const std::string script = dir.file("dump.py");
    // The script decodes every character field strictly as cp1252, so one byte outside that code
    // page makes it exit nonzero. It prints each record's values in field order, tab-separated, as
    // UTF-8.
    std::ofstream(script) << "import sys, dbfread\n"
                             "t = dbfread.DBF(sys.argv[1], encoding='cp1252', char_decode_errors='strict')\n"
                             "out = sys.stdout.buffer\n"
                             "for r in t:\n"
                             "    out.write('\\t'.join(r.values()).encode('utf-8') + b'\\n')\n";
    std::string out;
    ASSERT_EQ(test::runCommand("/usr/bin/python3 " + script + " " + dir.file("ICD10.DBF"), &out), 0);

    std::string expected;
    for (const auto& r : rows) {
        for (std::size_t f = 0; f < kFieldCount; ++f) {
            // Each expected value is the row's text cut to the field width with trailing blanks
            // dropped, then turned into UTF-8, so it compares byte for byte with the script's
            // output.
            std::string v = r[f].substr(0, kThesaurusFields[f].width);
            while (!v.empty() && v.back() == ' ')
                v.pop_back();
            if (f)
                expected += '\t';
            expected += cp1252ToUtf8(v);
        }
        expected += '\n';
    }
    EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace lexadon
