/*
 * Keeps a table's production index in memory as one TagOrder per tag, each bound to the table
 * column its key expression names. open and fromImage read every tag through MdxReader after
 * checking that the index names this table and that each key fits its character field.
 * recordWritten brings the orders in line with a changed record and marks the index dirty; flush
 * then rebuilds the whole file from the orders and replaces it atomically. addTag builds a new tag
 * from all records, writes the file, and only then flags the table header and the field
 * descriptor.
 */
#include "MdxIndex.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "DbError.h"
#include "DbfFile.h"
#include "FileImage.h"
#include "MdxReader.h"
#include "MdxWriter.h"
#include "TagOrder.h"

namespace lexadon {

namespace {

bool fileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

struct MdxIndex::Impl {
    struct Tag {
        std::string expression;
        // Set once at read or addTag time and used by recordWritten to fetch the record's current
        // key bytes.
        int column = -1;  // field of the table the key is taken from
        std::unique_ptr<TagOrder> order;
    };
    std::string path;
    std::vector<Tag> tags;
    // Set by recordWritten when a key changes; cleared by flush only after the file has been
    // written.
    bool dirty = false;

    static std::unique_ptr<Impl> read(MdxReader& reader, const DbfFile& dbf);
    std::vector<char> image(const DbfFile& dbf) const;
};

std::unique_ptr<MdxIndex::Impl> MdxIndex::Impl::read(MdxReader& reader, const DbfFile& dbf) {
    const std::string& path = reader.path();
    // An index whose header names another table is refused. For example, a header naming "ICD10"
    // does not belong to "/x/other.dbf", whose base name is "OTHER".
    if (reader.dataName() != tableBaseName(dbf.path()))
        throw DbError("Die Indexdatei '" + path + "' gehört nicht zur Tabelle '" + dbf.path() +
                      "' (sie nennt die Tabelle '" + reader.dataName() + "')");
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    for (const MdxTagInfo& info : reader.tags()) {
        Tag tag;
        tag.expression = info.expression;
        const std::string field = singleFieldOf(info.expression);
        tag.column = field.empty() ? -1 : dbf.findField(field);
        if (tag.column < 0)
            throw DbError("Der Index '" + info.name + "' in '" + path + "' hat den Schlüssel '" + info.expression +
                          "', der kein Feld der Tabelle '" + dbf.path() + "' ist");
        const DbfField& f = dbf.fields()[static_cast<std::size_t>(tag.column)];
        // Only character fields whose width equals the stored key length are accepted. Otherwise
        // the stored keys could not be matched against record bytes in recordWritten.
        if (f.type != 'C' || f.length != info.keyLength)
            throw DbError("Der Index '" + info.name + "' in '" + path + "' passt nicht zum Feld '" + f.name +
                          "' der Tabelle '" + dbf.path() + "'");
        MdxTagEntries entries = reader.readTag(info, dbf.recordCount(), false);
        tag.order = std::make_unique<TagOrder>(info.name, info.keyLength);
        // The table's record count is passed along with the entries read from the tree.
        tag.order->assign(std::move(entries.recnos), std::move(entries.keys), dbf.recordCount());
        impl->tags.push_back(std::move(tag));
    }
    return impl;
}

std::vector<char> MdxIndex::Impl::image(const DbfFile& dbf) const {
    std::vector<MdxTagSource> sources;
    for (const Tag& t : tags)
        sources.push_back({t.order->name(), t.expression, t.order.get()});
    return buildMdxImage(tableBaseName(dbf.path()), sources);
}

MdxIndex::MdxIndex() = default;
MdxIndex::~MdxIndex() = default;

std::unique_ptr<MdxIndex> MdxIndex::open(const std::string& mdxPath, const DbfFile& dbf) {
    // Existence is tested first, so a missing file gives a message naming both the index and its
    // table.
    if (!fileExists(mdxPath))
        throw DbError("Die Indexdatei '" + mdxPath + "' der Tabelle '" + dbf.path() + "' fehlt");
    MdxReader reader = MdxReader::load(mdxPath);
    std::unique_ptr<MdxIndex> index(new MdxIndex);
    index->m_impl = Impl::read(reader, dbf);
    return index;
}

std::unique_ptr<MdxIndex> MdxIndex::fromImage(const std::string& mdxPath, std::vector<char> image, const DbfFile& dbf) {
    MdxReader reader(mdxPath, std::move(image));
    std::unique_ptr<MdxIndex> index(new MdxIndex);
    index->m_impl = Impl::read(reader, dbf);
    return index;
}

const TagOrder* MdxIndex::tag(std::string_view name) const {
    for (const Impl::Tag& t : m_impl->tags)
        if (t.order->name() == name)
            return t.order.get();
    return nullptr;
}

std::vector<std::string> MdxIndex::tagNames() const {
    std::vector<std::string> names;
    for (const Impl::Tag& t : m_impl->tags)
        names.push_back(t.order->name());
    return names;
}

// Must run after the record is written, because the key comes from the table's current bytes.
// Records absent from a tag (npos) are skipped. An unchanged key leaves the index clean, so
// rewriting a record with the same content causes no flush.
void MdxIndex::recordWritten(std::uint32_t recno, const DbfFile& dbf) {
    for (Impl::Tag& t : m_impl->tags) {
        const std::string_view key = dbf.rawValue(recno, t.column);
        const std::size_t row = t.order->rowOf(recno);
        if (row != TagOrder::npos && t.order->key(row) != key) {
            t.order->update(recno, key);
            m_impl->dirty = true;
        }
    }
}

void MdxIndex::flush(const DbfFile& dbf) {
    if (!m_impl->dirty)
        return;
    // The whole index is rebuilt from the orders rather than patched. If the write throws, dirty
    // stays set and a later flush tries again.
    writeFileAtomically(m_impl->path, m_impl->image(dbf));
    m_impl->dirty = false;
}

void MdxIndex::addTag(DbfFile& dbf, const std::string& mdxPath, std::string_view tagName) {
    const int column = dbf.findField(std::string(tagName));
    if (column < 0)
        throw DbError("Das Feld '" + std::string(tagName) + "' wurde nicht gefunden");
    const DbfField& field = dbf.fields()[static_cast<std::size_t>(column)];
    if (field.type != 'C')
        throw DbError("Ein Index auf das Feld '" + field.name + "' wird nicht unterstützt (nur Zeichenfelder)");

    // The first tag creates the file; later ones join the tags the file already holds.
    std::unique_ptr<Impl> impl;
    // Existing tags are loaded only when the table header says it is indexed and the file exists.
    // Otherwise the index starts empty, and the write below replaces any file already at that
    // path.
    if (dbf.hasProductionIndex() && fileExists(mdxPath)) {
        MdxReader reader = MdxReader::load(mdxPath);
        impl = Impl::read(reader, dbf);
    } else {
        impl = std::make_unique<Impl>();
        impl->path = mdxPath;
    }
    for (const Impl::Tag& t : impl->tags)
        if (t.order->name() == tagName)
            throw DbError("Der Index '" + std::string(tagName) + "' existiert in '" + mdxPath + "' bereits");
    // 47 is kMaxTags, the number of tag table entries that fit before byte 2048.
    if (impl->tags.size() >= 47)
        throw DbError("Die Indexdatei '" + mdxPath + "' kann keine weiteren Indizes aufnehmen");

    // Every record, deleted ones included; equal keys in record-number order. The keys are
    // gathered into one array first so that the sort compares neighbouring memory.
    const std::uint32_t count = dbf.recordCount();
    const std::size_t width = field.length;
    // Record r's key sits at (r − 1) * width, so the sort can reach it by record number alone.
    std::vector<char> gathered(static_cast<std::size_t>(count) * width);
    for (std::uint32_t r = 1; r <= count; ++r)
        std::memcpy(gathered.data() + (r - 1) * width, dbf.rawValue(r, column).data(), width);
    std::vector<std::uint32_t> recnos(count);
    std::iota(recnos.begin(), recnos.end(), 1u);
    // Orders by key bytes and then by record number. If records 5 and 2 both hold "A", record 2
    // comes first.
    std::sort(recnos.begin(), recnos.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int c = std::memcmp(gathered.data() + (a - 1) * width, gathered.data() + (b - 1) * width, width);
        return c != 0 ? c < 0 : a < b;
    });
    // Lays the keys out in the sorted order, one fixed-width slot per entry, matching recnos
    // position for position.
    std::vector<char> keys(gathered.size());
    for (std::size_t i = 0; i < recnos.size(); ++i)
        std::memcpy(keys.data() + i * width, gathered.data() + (recnos[i] - 1) * width, width);
    Impl::Tag tag;
    tag.expression = field.name;
    tag.column = column;
    tag.order = std::make_unique<TagOrder>(std::string(tagName), field.length);
    tag.order->assign(std::move(recnos), std::move(keys), count);
    impl->tags.push_back(std::move(tag));

    // The index file is written before the table is touched. If that write fails, header byte 28
    // and the field's tag flag stay unchanged.
    writeFileAtomically(mdxPath, impl->image(dbf));
    dbf.writeHeaderByte(28, 1);
    dbf.writeFieldTagFlag(column, true);
}

}  // namespace lexadon
