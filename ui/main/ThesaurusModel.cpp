/*
 * Adapts the browsing Table to Qt's item model. Each cell is read from the table on demand, with
 * column i showing field kColumnFields[i]. For the model's lifetime, the table's change listener
 * calls tableChanged. A layout change resets the model, and every change then reports the table's
 * cursor through cursorMoved. moveCursor sends moves the other way, from a view to the table.
 */
#include "ThesaurusModel.h"

#include "QtText.h"
#include "Table.h"

namespace lexadon {

namespace {

// kColumnFields and kTitles must each hold kColumns entries, because data and headerData index
// them by column after checking only against kColumns.
constexpr Field kColumnFields[] = {Field::Text, Field::IcdKode, Field::Notationsk};
constexpr int kColumns = 3;
const char* const kTitles[] = {"Diagnose", "ICD-10", "Kennz."};

// Column 0 (text) is left aligned and the code columns are centred, for cells and titles alike.
Qt::Alignment columnAlignment(int column) {
    return column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
}

}  // namespace

ThesaurusModel::ThesaurusModel(Table& table, QObject* parent) : QAbstractTableModel(parent), m_table(table) {
    m_table.setChangeListener([this](Table::Change change) { tableChanged(static_cast<int>(change)); });
}

ThesaurusModel::~ThesaurusModel() {
    // The listener captures this, so it is cleared here; otherwise the table would call into a
    // destroyed model.
    m_table.setChangeListener({});
}

int ThesaurusModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_table.rowCount());
}

int ThesaurusModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant ThesaurusModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= kColumns)
        return {};
    switch (role) {
        case Qt::DisplayRole:
            return toQt(m_table.fieldViewAt(static_cast<std::size_t>(index.row()), kColumnFields[index.column()]));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(columnAlignment(index.column()));
        default:
            return {};
    }
}

QVariant ThesaurusModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= kColumns)
            return {};
        if (role == Qt::DisplayRole)
            return QString::fromLatin1(kTitles[section]);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(columnAlignment(section));
        return {};
    }
    return {};
}

Qt::ItemFlags ThesaurusModel::flags(const QModelIndex& index) const {
    // Items are selectable but never editable, which keeps the model read-only.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

int ThesaurusModel::cursorRow() const {
    // An empty or closed table reports -1 instead of whatever its current row holds.
    if (m_table.rowCount() == 0)
        return -1;
    return static_cast<int>(m_table.currentRow());
}

void ThesaurusModel::moveCursor(int row) {
    // Ignoring the row already current means a view that answers cursorMoved by calling moveCursor
    // with that row causes no second table move.
    if (row < 0 || row == cursorRow())
        return;
    m_table.moveToRow(static_cast<std::size_t>(row));
}

void ThesaurusModel::tableChanged(int change) {
    if (static_cast<Table::Change>(change) == Table::Change::Layout) {
        // The table tells after the fact; the view only needs to drop everything it knew.
        beginResetModel();
        endResetModel();
    }
    // Emitted after the reset so receivers already see the new row count; non-layout changes emit
    // too.
    emit cursorMoved(cursorRow());
}

}  // namespace lexadon
