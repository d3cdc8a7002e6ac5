/*
 * Checks a table and its production index and collects every problem as a German fault message in
 * a VerifyReport instead of stopping at the first. verifyFiles opens the table, runs checkTable,
 * and, if the index file exists, reads its image for checkIndex. verifyIndex runs checkIndex alone
 * on an image in memory. checkIndex goes in layers: the index header and tag table against the
 * table, then each tag header against the field its key names, and last each tag's entries against
 * the records' field bytes and against key order.
 */
#include "IndexVerifier.h"

#include <sys/stat.h>

#include <cstring>

#include "DbError.h"
#include "DbfFile.h"
#include "FileImage.h"
#include "MdxFormat.h"
#include "MdxReader.h"
#include "MdxWriter.h"
#include "ThesaurusLayout.h"

namespace lexadon {

using namespace mdx;

VerifyReport IndexVerifier::verifyFiles(const std::string& dbfPath, const std::string& mdxPath) {
    VerifyReport report;
    std::unique_ptr<DbfFile> dbf;
    // Without a readable table nothing else can be checked, so the open error is the report's only
    // fault.
    try {
        dbf = DbfFile::open(dbfPath, false);
    } catch (const DbError& e) {
        report.faults.push_back(e.what());
        return report;
    }
    checkTable(*dbf, report);
    // A table not flagged as indexed is a fault, but the index is still checked.
    if (!dbf->hasProductionIndex())
        report.faults.push_back("Die Tabelle '" + dbfPath + "' ist nicht als indiziert markiert (Kopfbyte 28 ist 0)");
    struct stat st {};
    // With no index file there is nothing more to check; the table faults found so far stay in the
    // report.
    if (stat(mdxPath.c_str(), &st) != 0) {
        report.faults.push_back("Die Indexdatei '" + mdxPath + "' fehlt");
        return report;
    }
    try {
        // A DbError from reading the file or from a check inside checkIndex becomes one more
        // fault, so this method never throws for damaged files.
        checkIndex(*dbf, mdxPath, MdxReader::readFile(mdxPath), report);
    } catch (const DbError& e) {
        report.faults.push_back(e.what());
    }
    return report;
}

VerifyReport IndexVerifier::verifyIndex(const DbfFile& dbf, const std::string& mdxPath, std::vector<char> image) {
    VerifyReport report;
    checkIndex(dbf, mdxPath, std::move(image), report);
    return report;
}

void IndexVerifier::checkTable(const DbfFile& dbf, VerifyReport& report) {
    const std::string& path = dbf.path();
    if (dbf.version() != 0x03)
        report.faults.push_back("Die Tabelle '" + path + "' hat nicht die Versionskennung 0x03");
    // Starts at 1 for the deletion flag byte and adds the width of each declared field found. The
    // sum is compared only when the table has exactly kFieldCount fields.
    std::size_t recordLength = 1;
    for (const FieldSpec& spec : kThesaurusFields) {
        const int col = dbf.findField(std::string(spec.name));
        if (col < 0) {
            report.faults.push_back("Das Feld '" + std::string(spec.name) + "' fehlt in '" + path + "'");
            continue;
        }
        const DbfField& f = dbf.fields()[static_cast<std::size_t>(col)];
        recordLength += f.length;
        if (f.type != 'C' || f.length != spec.width)
            report.faults.push_back("Das Feld '" + f.name + "' in '" + path + "' ist nicht vom Typ C mit der Breite " +
                                    std::to_string(spec.width));
        // Byte 31 must be set on the two key fields and clear on every other declared field. A
        // flag missing on a key field and a stray flag on another field both count as faults.
        const bool keyField = spec.name == kTagDiagnosis || spec.name == kTagCode;
        if (f.productionTag != keyField)
            report.faults.push_back("Byte 31 der Feldbeschreibung '" + f.name + "' in '" + path + "' ist " +
                                    (f.productionTag ? "1" : "0"));
    }
    if (dbf.fields().size() == kFieldCount && dbf.recordLength() != recordLength)
        report.faults.push_back("Die Satzlänge von '" + path + "' passt nicht zu den Feldern");
    report.notes.push_back(path + ": " + std::to_string(dbf.recordCount()) + " Datensätze, " +
                           std::to_string(dbf.fields().size()) + " Felder");
}

void IndexVerifier::checkIndex(const DbfFile& dbf, const std::string& mdxPath, std::vector<char> image,
                               VerifyReport& report) {
    // Prefixes every index fault with the index path, so faults from several files stay apart in
    // one report.
    auto fault = [&](const std::string& what) { report.faults.push_back("'" + mdxPath + "': " + what); };
    std::unique_ptr<MdxReader> reader;
    // If the reader cannot even parse the image, none of the checks below can run, so its error is
    // the only fault.
    try {
        reader = std::make_unique<MdxReader>(mdxPath, std::move(image));
    } catch (const DbError& e) {
        report.faults.push_back(e.what());
        return;
    }
    const std::vector<char>& m = reader->image();
    const char* h = m.data();

    // File header and tag table, as our writer and the other engines write them.
    if (reader->dataName() != tableBaseName(dbf.path()))
        fault("der Kopf nennt die Tabelle '" + reader->dataName() + "'");
    if (h[kHdrProduction] != 1)
        fault("das Kennzeichen des Produktionsindex (Byte 24) ist nicht 1");
    if (static_cast<std::uint8_t>(h[kHdrSlots]) != kTagSlots)
        fault("die Zahl der Einträge der Tag-Tabelle (Byte 25) ist nicht 48");
    // The header's page count must cover the file exactly. For example, 10 pages of 512 bytes need
    // a file of 5120 bytes.
    if (static_cast<std::size_t>(reader->pageCount()) * kPageSize != m.size())
        fault("die Seitenzahl im Kopf passt nicht zur Dateilänge " + std::to_string(m.size()));
    if (h[kHdrMarker529] != 1)
        fault("Byte 529 des Kopfes ist nicht 1");
    const std::size_t used = reader->tags().size();
    // Slots from the used count up to kMaxTags (47) must be all zero bytes. The break reports each
    // dirty slot only once.
    for (std::size_t i = used; i < kMaxTags; ++i) {
        const char* e = h + kTagTableOffset + i * kTagEntrySize;
        for (std::size_t b = 0; b < kTagEntrySize; ++b)
            if (e[b] != 0) {
                fault("der unbenutzte Eintrag " + std::to_string(i + 1) + " der Tag-Tabelle ist nicht leer");
                break;
            }
    }
    // Copies only the live entries and threads the copy again. Bytes 16–18 of each real entry must
    // then match the copy, so name links that disagree with the entries' own names are caught.
    std::vector<char> threads(h + kTagTableOffset, h + kTagTableOffset + used * kTagEntrySize);
    threadTagTable(threads.data(), used);
    for (std::size_t i = 0; i < used; ++i) {
        const char* e = h + kTagTableOffset + i * kTagEntrySize;
        const char* want = threads.data() + i * kTagEntrySize;
        const std::string entry = "Eintrag " + std::to_string(i + 1) + " der Tag-Tabelle: ";
        if (std::memcmp(e + kEntLeft, want + kEntLeft, 3) != 0)
            fault(entry + "die Namensverkettung (Bytes 16-18) ist falsch");
        if (static_cast<std::uint8_t>(e[kEntKeyFormat]) != kKeyFormatBase || e[kEntReserved] != 2 ||
            e[kEntKeyType] != 'C')
            fault(entry + "Bytes 15, 19 oder 20 sind nicht 0x10, 2 und 'C'");
    }

    bool diagnosis = false;
    bool code = false;
    // These flags record whether the two required tags appear. They are reported only after every
    // tag has been checked.
    for (const MdxTagInfo& tag : reader->tags()) {
        const std::string owner = "Index '" + tag.name + "': ";
        diagnosis = diagnosis || tag.name == kTagDiagnosis;
        code = code || tag.name == kTagCode;
        const std::string field = singleFieldOf(tag.expression);
        // A key expression that is not a single field gives an empty name. That tag is reported
        // and skipped, since no field bytes exist to compare its keys with.
        const int col = field.empty() ? -1 : dbf.findField(field);
        if (col < 0) {
            fault(owner + "der Schlüssel '" + tag.expression + "' ist kein Feld der Tabelle");
            continue;
        }
        const DbfField& f = dbf.fields()[static_cast<std::size_t>(col)];
        if (tag.keyLength != f.length)
            fault(owner + "die Schlüssellänge " + std::to_string(tag.keyLength) + " ist nicht die Feldbreite " +
                  std::to_string(f.length));
        if (tag.keyFormat != kKeyFormatBase)
            fault(owner + "das Schlüsselformat ist nicht 0x10");
        // Worked example: a key of 10 gives (10 + 4 + 3) / 4 * 4 = 16. With 1024-byte blocks,
        // maxKeys is (1024 − 8 − 4) / 16 = 63.
        if (tag.itemLength != itemLength(tag.keyLength))
            fault(owner + "die Eintragslänge " + std::to_string(tag.itemLength) + " ist falsch");
        if (tag.maxKeys != maxKeys(reader->blockBytes(), tag.itemLength))
            fault(owner + "die Höchstzahl der Schlüssel je Block " + std::to_string(tag.maxKeys) + " ist falsch");
        // Keys can be compared byte for byte with the field only when their lengths match; a
        // mismatch is already reported above.
        if (tag.keyLength != f.length)
            continue;

        MdxTagEntries entries;
        try {
            // A tag whose tree cannot be read is reported, and the loop goes on with the next tag.
            entries = reader->readTag(tag, dbf.recordCount(), true);
        } catch (const DbError& e) {
            report.faults.push_back(e.what());
            continue;
        }
        // Each entry's key is its record's field, and the entries ascend by (key, record number).
        const std::size_t keyLen = tag.keyLength;
        // Counts each kind of mismatch and keeps only the first position of each, so a badly
        // damaged tag still gives two short faults.
        std::size_t stale = 0;
        std::size_t disorder = 0;
        std::string firstStale;
        std::string firstDisorder;
        for (std::size_t i = 0; i < entries.recnos.size(); ++i) {
            const std::uint32_t r = entries.recnos[i];
            const char* key = entries.keys.data() + i * keyLen;
            // The post-increment counts every stale key but records the text only for the first
            // one.
            if (std::memcmp(key, dbf.rawValue(r, col).data(), keyLen) != 0 && stale++ == 0)
                firstStale = "Satz " + std::to_string(r) + " an Position " + std::to_string(i + 1);
            if (i > 0) {
                // Compares each key with its predecessor. Equal keys must also have rising record
                // numbers: "A" at record 7 followed by "A" at record 3 counts as disorder.
                const int c = std::memcmp(key - keyLen, key, keyLen);
                if ((c > 0 || (c == 0 && entries.recnos[i - 1] > r)) && disorder++ == 0)
                    firstDisorder = "Position " + std::to_string(i + 1) + " (Satz " + std::to_string(r) + ")";
            }
        }
        if (stale > 0)
            fault(owner + std::to_string(stale) + " Schlüssel stimmen nicht mit dem Feldinhalt überein, zuerst " +
                  firstStale);
        if (disorder > 0)
            fault(owner + std::to_string(disorder) + " Einträge stehen nicht in Schlüsselfolge, zuerst an " +
                  firstDisorder);
        report.notes.push_back("Index " + tag.name + ": " + std::to_string(entries.recnos.size()) + " Einträge, " +
                               std::to_string(entries.levels) + " Ebenen, " + std::to_string(entries.nodes) +
                               " Knoten");
    }
    // Both required tags are checked after the loop, so a missing tag is reported even when the
    // file holds no tags at all.
    if (!diagnosis)
        fault("der Index 'INDEX_FELD' fehlt");
    if (!code)
        fault("der Index 'ICD_KODE' fehlt");
}

}  // namespace lexadon
