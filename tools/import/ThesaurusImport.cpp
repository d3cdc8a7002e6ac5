/*
 * run carries out a whole import. It locks any existing table first, then reads the code list, the
 * optional group ranges and the alphabet into a DbfWriter. It then writes the table and builds its
 * index in a StagingDir, and only after that moves both files over the old ones. StagingDir and
 * ExistingTable act as scope guards: when run returns or throws, the staging folder is removed
 * first and the lock released after, in reverse order of creation. Progress goes through report
 * under four step names, each running 0..100.
 */
#include "ThesaurusImport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unordered_set>

#include "CodeListReader.h"
#include "DbError.h"
#include "DbfFile.h"
#include "GroupRanges.h"
#include "ReleaseFile.h"
#include "Reorganisation.h"
#include "SearchKey.h"
#include "Table.h"
#include "TableLock.h"
#include "ThesaurusGenerator.h"
#include "ThesaurusLayout.h"

namespace lexadon {

namespace {

// Caps how many distinct unknown codes the summary lists; all of them are still counted.
constexpr std::size_t kUnknownSample = 10;

std::string joinPath(const std::string& dir, std::string_view name) {
    if (dir.empty())
        return std::string(name);
    // A slash is added only when dir lacks one, so "data" and "data/" joined with "x" both give
    // "data/x".
    return dir.back() == '/' ? dir + std::string(name) : dir + "/" + std::string(name);
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// A private folder beside the table, removed with everything in it when the import is over.
class StagingDir {
public:
    explicit StagingDir(const std::string& dir) {
        // mkdtemp replaces the six X in place, which is why the pattern's own writable buffer is
        // passed.
        std::string pattern = joinPath(dir, ".ICD10-import-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr)
            throwIoError(pattern, "Anlegen des Arbeitsordners fehlgeschlagen");
        m_path = pattern;
    }
    ~StagingDir() {
        // Errors are ignored because a destructor must not throw; after a failed run this removes
        // the half-built table and index.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    StagingDir(const StagingDir&) = delete;
    StagingDir& operator=(const StagingDir&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The existing table, opened and locked exclusively so that no one uses it while it is replaced.
class ExistingTable {
public:
    explicit ExistingTable(const std::string& path) {
        m_fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (m_fd < 0)
            throwIoError(path, "Öffnen der vorhandenen Tabelle fehlgeschlagen");
        try {
            m_lock = TableLock::acquire(m_fd, path, true);
        } catch (...) {
            ::close(m_fd);
            throw;
        }
    }
    ~ExistingTable() {
        // The lock was taken on m_fd, so it is released while that descriptor is still open.
        m_lock.reset();
        ::close(m_fd);
    }
    ExistingTable(const ExistingTable&) = delete;
    ExistingTable& operator=(const ExistingTable&) = delete;

private:
    int m_fd = -1;
    std::unique_ptr<TableLock> m_lock;
};

void renameInto(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0)
        throwIoError(to, "Umbenennen fehlgeschlagen");
}

// fsync on the folder makes the renames durable; a folder that cannot be opened is skipped without
// error.
void syncDir(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string cut(const std::string& text, std::size_t width) {
    // Cuts by bytes: width 5 turns "Fieber" into "Fiebe".
    return text.size() > width ? text.substr(0, width) : text;
}

}  // namespace

void ThesaurusImport::report(const std::string& step, int percent) const {
    if (m_progress)
        m_progress(step, percent);
}

ImportSummary ThesaurusImport::run() {
    const std::string dir = m_options.dir.empty() ? std::string(".") : m_options.dir;
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw DbError("Der Ordner " + dir + " ist nicht vorhanden");
    const std::string dbfName = std::string(kTableName) + ".DBF";
    const std::string mdxName = std::string(kTableName) + ".MDX";
    const std::string target = joinPath(dir, dbfName);
    std::unique_ptr<ExistingTable> existing;
    // The existing table is locked before any input is read and stays locked until run returns, so
    // other users are detected before the slow work, and the lock still covers the final renames.
    if (exists(target)) {
        if (!m_options.force)
            throw DbError("Die Tabelle " + target + " ist schon vorhanden; --force ersetzt sie");
        existing = std::make_unique<ExistingTable>(target);
    }

    ImportSummary summary;

    report("Kodeliste lesen", 0);
    ReleaseFile codesFile = ReleaseFile::read(m_options.codesPath);
    const CodeList codes = CodeListReader::read(codesFile, [&](int p) { report("Kodeliste lesen", p); });
    summary.codeListFields = codes.fields();
    summary.codeListCodes = codes.size();

    GroupRanges groups;
    // Without a groups file, groups stays empty and groupsFor returns "" for every code.
    if (!m_options.groupsPath.empty()) {
        ReleaseFile groupsFile = ReleaseFile::read(m_options.groupsPath);
        groups = GroupRanges::read(groupsFile);
    }

    report("Alphabet lesen", 0);
    ReleaseFile alphabetFile = ReleaseFile::read(m_options.alphabetPath);
    AlphabetReader alphabet(alphabetFile);
    DbfWriter writer = thesaurusWriter();
    std::unordered_set<std::string> unknown;
    std::vector<std::string> values(kFieldCount);
    AlphabetEntry entry;
    std::size_t entries = 0;
    // A reference entry has no codes but still gets exactly one record, with this empty code and
    // mark.
    const MarkedCode reference;  // the empty code of a reference entry
    while (alphabet.next(entry)) {
        const std::string text = cut(entry.text, fieldWidth(Field::Text));
        // The search key is made from the already cut text and then cut to its own field width.
        const std::string key = cut(MakeSearchKey(text), fieldWidth(Field::IndexFeld));
        const bool isReference = entry.codes.empty();
        const std::size_t count = isReference ? 1 : entry.codes.size();
        for (std::size_t i = 0; i < count; ++i) {
            const MarkedCode& code = isReference ? reference : entry.codes[i];
            // values is reused for every record, so it is cleared first; otherwise restriction and
            // group fields of the previous record would carry over to references and unknown
            // codes.
            std::fill(values.begin(), values.end(), std::string());
            values[fieldIndex(Field::IndexFeld)] = key;
            values[fieldIndex(Field::IcdKode)] = code.code;
            values[fieldIndex(Field::Notationsk)] = code.mark;
            values[fieldIndex(Field::Text)] = text;
            if (!isReference) {
                if (const CodeRestrictions* r = codes.find(code.code)) {
                    values[fieldIndex(Field::Geschlecht)] = r->geschlecht;
                    values[fieldIndex(Field::UntAlter)] = r->untAlter;
                    values[fieldIndex(Field::ObeAlter)] = r->obeAlter;
                    values[fieldIndex(Field::Altersfehl)] = r->altersfehl;
                    values[fieldIndex(Field::KrankhSel)] = r->krankhSel;
                    values[fieldIndex(Field::IfsgMelde)] = r->ifsgMelde;
                    values[fieldIndex(Field::Icdifsgb11)] = r->icdIfsgB11;
                } else {
                    ++summary.unknownCodeRecords;
                    // unknown holds each distinct unknown code, so unknownCodes counts each code
                    // once while unknownCodeRecords counts every record; the sample keeps the
                    // first kUnknownSample distinct codes in the order they appear.
                    if (unknown.insert(code.code).second && summary.unknownSample.size() < kUnknownSample)
                        summary.unknownSample.push_back(code.code);
                }
                // groupsFor may throw DbError; nothing has been written to the folder at this
                // point, so the import then ends with the folder unchanged.
                values[fieldIndex(Field::Facharzt)] = groups.groupsFor(code.code);
            }
            writer.append(values);

            ++summary.records;
            // Counted per record, so one long wording with three codes adds three.
            if (text.size() < entry.text.size())
                ++summary.textsCut;
            if (!values[fieldIndex(Field::Facharzt)].empty())
                ++summary.withGroups;
            if (isReference)
                ++summary.references;
            else if (code.mark == "+")
                ++summary.dagger;
            else if (code.mark == "*")
                ++summary.star;
            else if (code.mark == "!")
                ++summary.additional;
            else
                ++summary.plain;
        }
        // Progress is reported every 4096 entries rather than for each entry.
        if (++entries % 4096 == 0)
            report("Alphabet lesen", alphabetFile.percentRead());
    }
    report("Alphabet lesen", 100);
    summary.layout = alphabet.layout();
    summary.skippedInvalid = alphabet.skippedInvalid();
    summary.unknownCodes = unknown.size();
    summary.replacedCharacters = alphabetFile.replacedCharacters();

    report("Tabelle schreiben", 0);
    // The staging folder is made only after all input was read without error, so a bad input file
    // never creates it.
    StagingDir staging(dir);
    writer.write(joinPath(staging.path(), dbfName));
    report("Tabelle schreiben", 100);

    // Both index tags, built by the same reorganisation the program runs, so the table opens at once.
    {
        Table table;
        // The table is pointed at the staging folder, so the reorganisation indexes the new file
        // and not the one in dir.
        table.setDatabaseName(staging.path());
        ReorganisationHooks hooks;
        hooks.showNotice = [&](std::string_view, std::string_view, int position) {
            report("Index aufbauen", position);
        };
        reorganiseThesaurus(table, hooks);
        report("Index aufbauen", 100);
    }

    // Into place: first the old index goes, so that at every moment the folder holds either the old
    // table with its index, a table without index (which the program reorganises at start), or the
    // new table with its index.
    const std::string stagedMdx = joinPath(staging.path(), mdxName);
    const std::string targetMdx = joinPath(dir, mdxName);
    // A missing old index is not an error.
    if (::unlink(targetMdx.c_str()) != 0 && errno != ENOENT)
        throwIoError(targetMdx, "Löschen fehlgeschlagen");
    renameInto(joinPath(staging.path(), dbfName), target);
    renameInto(stagedMdx, targetMdx);
    syncDir(dir);
    return summary;
}

}  // namespace lexadon
