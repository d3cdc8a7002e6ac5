#pragma once

#include <QAbstractTableModel>

namespace lexadon {

class Table;

// The grid's read-only view of the browsing table: row i is row i of the table's active order
// (physical order without a tag), with the columns Diagnose (TEXT), ICD-10 (ICD_KODE) and
// Kennz. (NOTATIONSK). A closed table has no rows. Every cell is read straight from the table, so
// data() costs the same at any row and any table size.
//
// The table's cursor is the current row: the model listens to the table and reports each move
// through cursorMoved(), and moveCursor() moves the table.
class ThesaurusModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `table` must outlive the model; the model is the table's one change listener.
    explicit ThesaurusModel(Table& table, QObject* parent = nullptr);
    ~ThesaurusModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The table's current row; -1 when the table is closed or empty.
    int cursorRow() const;
    // Moves the table's cursor to `row` (a row of this model).
    void moveCursor(int row);

    static constexpr int kColumnWidths[] = {409, 50, 40};

signals:
    // The table's cursor moved to `row`, or the rows were reset and the cursor stands on `row`.
    void cursorMoved(int row);

private:
    void tableChanged(int change);

    Table& m_table;
};

}  // namespace lexadon
