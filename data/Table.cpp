/*
 * Keeps a cursor over the thesaurus table file for the grid and the data code. open() opens the
 * file, takes the use lock, binds each declared field to a character column and loads the
 * production index, and close() releases them in reverse order. A row is turned into a record
 * number through the active TagOrder, or as row + 1 in physical order. Edits go to a record-sized
 * buffer and reach the file and the index at post(), which every cursor move triggers first. Each
 * change is reported to the one listener.
 */
#include "Table.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "DbError.h"
#include "DbfFile.h"
#include "MdxIndex.h"
#include "TableLock.h"
#include "TagOrder.h"

namespace lexadon {

namespace {

// Names of the engine's field types, as its binding error reports them.
std::string typeName(char dbfType) {
    // Used only for the type-mismatch message in open(). The letters are dBASE field types, and
    // any other letter reads as Unknown.
    switch (dbfType) {
        case 'C':
            return "String";
        case 'N':
        case 'F':
            return "Float";
        case 'D':
            return "Date";
        case 'L':
            return "Boolean";
        case 'M':
            return "Memo";
        case 'B':
        case 'G':
            return "Blob";
        default:
            return "Unknown";
    }
}

// An exclusive open is always writable, because its lock needs the descriptor open for writing. A
// shared open asks for write access only where the process has it.
std::unique_ptr<DbfFile> openTableFile(const std::string& path, bool exclusive) {
    // A shared open writes nothing unless a record is posted, so a read-only file opens read-only.
    const bool writable = exclusive || access(path.c_str(), W_OK) == 0;
    return DbfFile::open(path, writable);
}

}  // namespace

Table::Table() = default;

Table::~Table() {
    try {
        close();
    } catch (...) {
        // Destruction must not throw; a failed final write was reported by close() where it mattered.
    }
}

void Table::setDatabaseName(std::string dir) {
    if (active())
        throw DbError("Der Datenbankname kann bei geöffneter Tabelle nicht geändert werden");
    m_databaseName = std::move(dir);
}

void Table::setTableName(std::string name) {
    if (active())
        throw DbError("Der Tabellenname kann bei geöffneter Tabelle nicht geändert werden");
    m_tableName = std::move(name);
}

// Joins folder, table name and extension, adding a slash only when one is missing: "data" +
// "ICD10" + ".DBF" gives "data/ICD10.DBF", and an empty folder gives the bare "ICD10.DBF".
std::string Table::filePath(std::string_view extension) const {
    std::string path = m_databaseName;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += m_tableName;
    path += extension;
    return path;
}

void Table::setExclusive(bool on) {
    if (active())
        throw DbError("Der exklusive Zugriff kann bei geöffneter Tabelle nicht geändert werden");
    m_exclusive = on;
}

// While closed, the name is only stored. While open, a pending edit is posted first so that the
// remembered record number is final. If the tag is unknown, the old name is restored and the old
// order stays active.
void Table::setIndexName(std::string tag) {
    if (!active()) {
        m_indexName = std::move(tag);
        return;
    }
    postIfEditing();
    const std::uint32_t current = recNo();
    const std::string previous = std::exchange(m_indexName, std::move(tag));
    try {
        selectOrder();
    } catch (...) {
        m_indexName = previous;
        throw;
    }
    // The current record stays current, shown in the new order.
    std::size_t row = 0;
    // Record 5 in physical order is row 4. A record the tag does not hold, or no record at all,
    // falls back to row 0, and the result is clamped to the last row.
    if (current != 0)
        row = m_order ? m_order->rowOf(current) : current - 1;
    if (row == TagOrder::npos)
        row = 0;
    m_row = std::min(row, rowCount() == 0 ? 0 : rowCount() - 1);
    notify(Change::Layout);
}

// An empty name selects physical order. An unknown tag, or a table without a production index,
// throws before m_order is touched.
void Table::selectOrder() {
    if (m_indexName.empty()) {
        m_order = nullptr;
        return;
    }
    const TagOrder* order = m_mdx ? m_mdx->tag(m_indexName) : nullptr;
    if (!order)
        throw DbError("Index '" + m_indexName + "' für Tabelle '" + filePath(".DBF") + "' nicht gefunden");
    m_order = order;
}

void Table::open() {
    if (active())
        return;
    const std::string path = filePath(".DBF");
    std::unique_ptr<DbfFile> dbf = openTableFile(path, m_exclusive);
    std::unique_ptr<TableLock> lock = TableLock::acquire(dbf->fd(), path, m_exclusive);

    // Every field must be found with type C. Everything is built in locals and moved into the
    // members only after these checks, so a failure up to here leaves the table closed and the
    // locals release lock and file.
    std::array<int, kFieldCount> columns{};
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const std::string name(kThesaurusFields[i].name);
        const int col = dbf->findField(name);
        if (col < 0)
            throw DbError("Das Feld '" + name + "' wurde nicht gefunden");
        const char type = dbf->fields()[static_cast<std::size_t>(col)].type;
        if (type != 'C')
            throw DbError("Unterschiedliche Typen für Feld '" + name +
                          "'; erwartet: String, gefunden: " + typeName(type));
        columns[i] = col;
    }

    std::unique_ptr<MdxIndex> mdx;
    if (dbf->hasProductionIndex())
        mdx = MdxIndex::open(filePath(".MDX"), *dbf);

    m_dbf = std::move(dbf);
    m_lock = std::move(lock);
    m_mdx = std::move(mdx);
    m_columns = columns;
    m_editing = false;
    try {
        selectOrder();
    } catch (...) {
        // A missing index tag undoes the open. The lock is released before the file whose
        // descriptor holds it.
        m_mdx.reset();
        m_lock.reset();
        m_dbf.reset();
        throw;
    }
    m_row = 0;
    m_eof = rowCount() == 0;
    notify(Change::Layout);
}

void Table::close() {
    if (!active())
        return;
    // Release runs whether the writes below succeed or throw, so the table always ends closed
    // while any exception still reaches the caller.
    struct Release {
        Table* t;
        ~Release() {
            t->m_order = nullptr;
            t->m_mdx.reset();
            t->m_lock.reset();
            t->m_dbf.reset();
            t->m_editing = false;
            t->m_row = 0;
            t->m_eof = false;
            t->notify(Change::Layout);
        }
    } release{this};
    // The pending edit is posted first so that its key is in the tags that flush writes. The
    // header date is touched only when a record was posted.
    postIfEditing();
    if (m_mdx)
        m_mdx->flush(*m_dbf);
    if (m_dirty)
        m_dbf->touchDate();
    m_dirty = false;
}

void Table::requireOpen(const char* operation) const {
    if (!active())
        throw DbError(std::string("Operation bei geschlossener Tabelle nicht möglich: ") + operation);
}

std::size_t Table::rowCount() const {
    if (!active())
        return 0;
    // With a tag, the count is that tag's entries, which need not equal the record count.
    return m_order ? m_order->size() : m_dbf->recordCount();
}

std::uint32_t Table::recNoAtRow(std::size_t row) const {
    if (row >= rowCount())
        return 0;
    return m_order ? m_order->recNo(row) : static_cast<std::uint32_t>(row + 1);
}

std::uint32_t Table::recNo() const {
    return recNoAtRow(m_row);
}

void Table::notify(Change c) const {
    if (m_listener)
        m_listener(c);
}

// Clamps after posting: with 10 rows, row 25 becomes row 9; with no rows, the cursor goes to row 0
// and end-of-file is set.
void Table::moveTo(std::size_t row) {
    postIfEditing();
    const std::size_t count = rowCount();
    m_row = count == 0 ? 0 : std::min(row, count - 1);
    m_eof = count == 0;
    notify(Change::Cursor);
}

void Table::first() {
    requireOpen("First");
    moveTo(0);
}

void Table::last() {
    requireOpen("Last");
    moveTo(rowCount() == 0 ? 0 : rowCount() - 1);
}

void Table::next() {
    requireOpen("Next");
    postIfEditing();
    // On the last row the cursor stays, only end-of-file is set, and no Cursor change is sent.
    if (m_row + 1 < rowCount()) {
        ++m_row;
        m_eof = false;
        notify(Change::Cursor);
    } else {
        m_eof = true;
    }
}

void Table::prior() {
    requireOpen("Prior");
    postIfEditing();
    if (m_row > 0 && m_row < rowCount()) {
        --m_row;
        m_eof = false;
        notify(Change::Cursor);
    }
}

void Table::moveToRow(std::size_t row) {
    requireOpen("MoveBy");
    moveTo(row);
}

std::string_view Table::fieldViewAt(std::size_t row, Field f) const {
    const std::uint32_t r = recNoAtRow(row);
    if (r == 0)
        return {};
    return m_dbf->value(r, m_columns[fieldIndex(f)]);
}

std::string_view Table::fieldView(Field f) const {
    // While editing, values come from the edit buffer, so unposted changes are shown.
    if (m_editing) {
        const DbfField& col = m_dbf->fields()[static_cast<std::size_t>(m_columns[fieldIndex(f)])];
        std::string_view v = std::string_view(m_editBuffer).substr(col.offset, col.length);
        while (!v.empty() && v.back() == ' ')
            v.remove_suffix(1);
        return v;
    }
    return fieldViewAt(m_row, f);
}

std::string Table::fieldAsString(std::string_view name) const {
    for (std::size_t i = 0; i < kFieldCount; ++i)
        if (kThesaurusFields[i].name == name)
            return fieldAsString(static_cast<Field>(i));
    throw DbError("Das Feld '" + std::string(name) + "' wurde nicht gefunden");
}

void Table::edit() {
    requireOpen("Edit");
    if (m_editing)
        return;
    // The whole record is copied so that setFieldAsString can patch fields in place. A second
    // edit() has already returned above and keeps its changes.
    const std::uint32_t r = recNo();
    if (r == 0)
        throw DbError("Die Tabelle '" + filePath(".DBF") + "' enthält keinen Datensatz zum Bearbeiten");
    m_editBuffer.assign(m_dbf->record(r));
    m_editing = true;
}

void Table::setFieldAsString(Field f, std::string_view value) {
    if (!m_editing)
        throw DbError("Die Tabelle ist nicht im Bearbeitungsmodus");
    const DbfField& col = m_dbf->fields()[static_cast<std::size_t>(m_columns[fieldIndex(f)])];
    // Copies at most the field width and blank-fills the rest. With width 15, "ABC" is stored as
    // ABC plus 12 blanks, and a 20-byte value keeps its first 15 bytes.
    const std::size_t n = std::min<std::size_t>(value.size(), col.length);
    std::copy_n(value.data(), n, m_editBuffer.begin() + col.offset);
    std::fill_n(m_editBuffer.begin() + col.offset + static_cast<std::ptrdiff_t>(n), col.length - n, ' ');
}

void Table::post() {
    if (!m_editing)
        return;
    const std::uint32_t r = recNo();
    // After the write the index moves the record's tag entries, and the cursor follows the record
    // to its new row in the active tag. Layout is sent because rows may have changed order.
    // Without a production index nothing is sent.
    m_dbf->writeRecord(r, m_editBuffer);
    m_editing = false;
    m_dirty = true;
    if (m_mdx) {
        m_mdx->recordWritten(r, *m_dbf);
        if (m_order) {
            const std::size_t row = m_order->rowOf(r);
            if (row != TagOrder::npos)
                m_row = row;
        }
        notify(Change::Layout);
    }
}

void Table::cancel() {
    // Only the flag is cleared: the buffered changes are dropped and the file is untouched.
    m_editing = false;
}

void Table::postIfEditing() {
    if (m_editing)
        post();
}

void Table::seekNearest(std::string_view key) {
    requireOpen("FindNearest");
    if (!m_order)
        throw DbError("Für die Tabelle '" + filePath(".DBF") + "' ist kein Index aktiv");
    // moveTo posts a pending edit first, so only the search position comes from the tag as it
    // stood before this call.
    moveTo(m_order->seek(key));
}

void Table::addIndexTag(std::string_view tagName) {
    if (active())
        throw DbError("Ein Index kann nur bei geschlossener Tabelle angelegt werden");
    const std::string path = filePath(".DBF");
    // Opens its own writable handle under an exclusive lock, and both are released on return.
    std::unique_ptr<DbfFile> dbf = DbfFile::open(path, true);
    std::unique_ptr<TableLock> lock = TableLock::acquire(dbf->fd(), path, true);
    MdxIndex::addTag(*dbf, filePath(".MDX"), tagName);
}

Session& Session::instance() {
    static Session session;
    return session;
}

}  // namespace lexadon
