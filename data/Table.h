#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ThesaurusLayout.h"

namespace lexadon {

class DbfFile;
class TableLock;
class MdxIndex;
class TagOrder;

// A table object on the thesaurus table: a cursor over the records of ICD10.DBF in the order of
// the active index tag (physical record order when none), bound at open to the twelve declared
// fields by name.
//
// Settings (database name, table name, exclusive, index name) survive a close. Reading a field
// while the table is closed or empty gives the empty string. Every failure raises DbError with
// the German message the user reads.
class Table {
public:
    // What changed, for a view bound to the cursor (the grid).
    enum class Change {
        Cursor,  // the current row moved
        Layout,  // opened, closed, index changed or rows rewritten: everything may differ
    };

    Table();
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // The folder that holds the table; the file is <databaseName>/<tableName>.DBF.
    void setDatabaseName(std::string dir);
    const std::string& databaseName() const { return m_databaseName; }
    void setTableName(std::string name);
    const std::string& tableName() const { return m_tableName; }
    std::string filePath(std::string_view extension) const;  // extension like ".DBF"

    // Exclusive access takes effect at the next open; changing it while open is refused.
    void setExclusive(bool on);
    bool exclusive() const { return m_exclusive; }

    // Tag name of the active order, empty for physical order. While open the current record stays
    // current, shown in the new order; while closed it applies at the next open.
    void setIndexName(std::string tag);
    const std::string& indexName() const { return m_indexName; }

    void open();   // goes to the first record
    void close();  // posts a pending edit, writes changed index tags, releases the file
    void setActive(bool on) { on ? open() : close(); }
    bool active() const { return m_dbf != nullptr; }

    void first();
    void last();
    void next();   // on the last record: stays and sets end-of-file
    void prior();  // on the first record: stays
    bool eof() const { return m_eof; }
    bool isEmpty() const { return rowCount() == 0; }

    // Record number of the current record (1-based), 0 when there is none.
    std::uint32_t recNo() const;

    // Field content without trailing blanks. The view stays valid until the cursor moves or the
    // record is written.
    std::string_view fieldView(Field f) const;
    std::string fieldAsString(Field f) const { return std::string(fieldView(f)); }
    // By field name; a name that is not one of the declared fields raises DbError.
    std::string fieldAsString(std::string_view name) const;

    // Edit mode on the current record: setField changes a buffer, post writes it to the file and
    // keeps the index tags right; moving the cursor posts a pending edit first.
    void edit();
    void setFieldAsString(Field f, std::string_view value);  // cut to the field width
    void post();
    void cancel();
    bool editing() const { return m_editing; }

    // In the active tag: goes to the first record whose key is not less than `key` (cut to the
    // key width), else to the last record. Without a tag: raises DbError.
    void seekNearest(std::string_view key);

    // Adds the tag `tagName` on the field of the same name to the production index (creating
    // ICD10.MDX with the first tag) over all records. The table must be closed.
    void addIndexTag(std::string_view tagName);

    // Rows of the active order, for the grid: row 0 is the first record in that order.
    std::size_t rowCount() const;
    std::size_t currentRow() const { return m_row; }
    void moveToRow(std::size_t row);  // clamped to the last row; clears end-of-file
    std::uint32_t recNoAtRow(std::size_t row) const;
    std::string_view fieldViewAt(std::size_t row, Field f) const;

    // One listener for the view bound to the cursor; called after each change.
    void setChangeListener(std::function<void(Change)> listener) { m_listener = std::move(listener); }

private:
    void requireOpen(const char* operation) const;
    void postIfEditing();
    void moveTo(std::size_t row);
    void notify(Change c) const;
    void selectOrder();  // applies m_indexName to the open table

    std::string m_databaseName = ".";
    std::string m_tableName{kTableName};
    std::string m_indexName;
    bool m_exclusive = false;

    std::unique_ptr<DbfFile> m_dbf;
    std::unique_ptr<TableLock> m_lock;
    std::unique_ptr<MdxIndex> m_mdx;           // the production index, when the table has one
    const TagOrder* m_order = nullptr;         // the active tag's order inside m_mdx, or physical order
    std::array<int, kFieldCount> m_columns{};  // declared field → column in m_dbf

    std::size_t m_row = 0;
    bool m_eof = false;
    bool m_editing = false;
    bool m_dirty = false;      // a record was posted: the header date is due at close
    std::string m_editBuffer;  // the whole record while editing

    std::function<void(Change)> m_listener;
};

// The engine session "Default". Our engine keeps no shared control file and no temporary files,
// so the two folders are stored only: set before the first open they are kept for it, later they
// take effect at once, which for this engine means nothing further happens.
class Session {
public:
    static Session& instance();
    const std::string& name() const { return m_name; }
    void setNetFileDir(std::string dir) { m_netFileDir = std::move(dir); }
    const std::string& netFileDir() const { return m_netFileDir; }
    void setPrivateDir(std::string dir) { m_privateDir = std::move(dir); }
    const std::string& privateDir() const { return m_privateDir; }

private:
    std::string m_name = "Default";
    std::string m_netFileDir;
    std::string m_privateDir;
};

}  // namespace lexadon
