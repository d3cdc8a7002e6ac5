/*
 * Makes the generated full-size tables the benchmarks read. Each goes in its own folder under the
 * system temp directory, is built once per process on first request, and is removed by its
 * destructor at exit; grepSeconds times an outside grep.
 */
#include "BenchSupport.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "Table.h"
#include "ThesaurusGenerator.h"
#include "ThesaurusLayout.h"

namespace lexadon::bench {

namespace {

struct GeneratedDir {
    std::string path;
    explicit GeneratedDir(bool indexed) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "lexadon-bench-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so the buffer must be writable; with no folder no
        // benchmark can run.
        if (!mkdtemp(tmpl.data()))
            std::abort();
        path = tmpl;
        writeGeneratedThesaurus(path + "/ICD10.DBF", GeneratorOptions{});
        if (indexed) {
            Table t;
            t.setDatabaseName(path);
            t.addIndexTag(kTagDiagnosis);
            t.addIndexTag(kTagCode);
        }
    }
    ~GeneratedDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

const std::string& fullSizeTableDir() {
    static GeneratedDir dir(false);
    return dir.path;
}

const std::string& indexedFullSizeTableDir() {
    static GeneratedDir dir(true);
    return dir.path;
}

double grepSeconds(const std::string& pattern, const std::string& file) {
    const std::string cmd = "LC_ALL=C grep -c '" + pattern + "' '" + file + "' >/dev/null";
    const auto start = std::chrono::steady_clock::now();
    // The timed span includes starting the shell as well as grep itself.
    if (std::system(cmd.c_str()) == -1)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace lexadon::bench
