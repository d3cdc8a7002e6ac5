#pragma once

#include <QPointer>
#include <QTableView>

#include "ThesaurusModel.h"

// The lookup window's data grid: read-only, the whole current row selected, a title row, an
// indicator column at the left marking the current row, grid lines. Its current row is the
// browsing table's cursor: moving one moves the other. The grid keeps no Tab key (Tab moves the
// focus on) and does not jump to rows by typed letters. Up and Left go one record back, Down and
// Right one on, Page Up/Down by the rows it shows, Home and End to the first and the last record.
class ThesaurusGrid : public QTableView {
    Q_OBJECT
public:
    explicit ThesaurusGrid(QWidget* parent = nullptr);

    void setThesaurusModel(lexadon::ThesaurusModel* model);
    lexadon::ThesaurusModel* thesaurusModel() const { return m_model; }
    // The row the indicator column marks, -1 for none.
    int indicatorRow() const;

    void keyboardSearch(const QString& search) override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void followCursor(int row);

    QPointer<lexadon::ThesaurusModel> m_model;
    bool m_following = false;  // the grid is moving to the table's row, not the other way round
    bool m_behind = false;     // the cursor moved while the grid was hidden
};
