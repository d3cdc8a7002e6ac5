#include "ThesaurusGrid.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QPolygon>
#include <QToolTip>

#include "ThesaurusModel.h"

namespace {

// The indicator column: a row header that draws a small black triangle on the current row.
class IndicatorHeader : public QHeaderView {
public:
    explicit IndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

    int markedRow() const { return m_markedRow; }
    void markRow(int row) {
        if (row == m_markedRow)
            return;
        m_markedRow = row;
        viewport()->update();
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        if (logicalIndex != m_markedRow)
            return;
        painter->save();
        // The style may leave the painter clipped to the section's label, which is empty here.
        painter->setClipRect(rect);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::black);
        const QPoint c = rect.center();
        painter->drawPolygon(QPolygon({c + QPoint(-2, -4), c + QPoint(2, 0), c + QPoint(-2, 4)}));
        painter->restore();
    }

private:
    int m_markedRow = -1;
};

IndicatorHeader* indicator(const QTableView* view) {
    return static_cast<IndicatorHeader*>(view->verticalHeader());
}

}  // namespace

ThesaurusGrid::ThesaurusGrid(QWidget* parent) : QTableView(parent) {
    setVerticalHeader(new IndicatorHeader(this));
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setTabKeyNavigation(false);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Uniform rows keep scrolling cheap at any table size.
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setSectionsClickable(false);
    rows->setFixedWidth(12);
    QHeaderView* titles = horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Fixed);
    titles->setSectionsClickable(false);
    titles->setSectionsMovable(false);
    titles->setHighlightSections(false);

    // Without the focus the current row is not highlighted.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Base));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::Text));
    setPalette(p);
}

void ThesaurusGrid::setThesaurusModel(lexadon::ThesaurusModel* model) {
    m_model = model;
    setModel(model);
    const int rowHeight = fontInfo().pixelSize() + 6;  // 17 for the 8-point font
    verticalHeader()->setMinimumSectionSize(rowHeight);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    for (int column = 0; column < 3; ++column)
        horizontalHeader()->resizeSection(column, lexadon::ThesaurusModel::kColumnWidths[column]);
    connect(model, &lexadon::ThesaurusModel::cursorMoved, this, &ThesaurusGrid::followCursor);
    followCursor(model->cursorRow());
}

void ThesaurusGrid::keyboardSearch(const QString&) {
    // Typed characters do not move the grid.
}

QModelIndex ThesaurusGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const int rows = model() ? model()->rowCount() : 0;
    if (rows == 0)
        return {};
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    auto at = [this](int r) { return model()->index(r, 0); };
    switch (cursorAction) {
        case MoveUp:
        case MoveLeft:
        case MovePrevious:
            return at(std::max(row - 1, 0));
        case MoveDown:
        case MoveRight:
        case MoveNext:
            return at(std::min(row + 1, rows - 1));
        case MoveHome:
            return at(0);
        case MoveEnd:
            return at(rows - 1);
        default:
            return QTableView::moveCursor(cursorAction, modifiers);
    }
}

void ThesaurusGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!m_following && m_model && current.isValid())
        m_model->moveCursor(current.row());
}

void ThesaurusGrid::followCursor(int row) {
    if (row < 0 || !model()) {
        indicator(this)->markRow(-1);
        return;
    }
    // A hidden grid catches up when it is shown: the reorganisation moves the cursor over every
    // record while the window is hidden.
    if (!isVisible()) {
        m_behind = true;
        return;
    }
    m_behind = false;
    const QModelIndex target = model()->index(row, std::max(currentIndex().column(), 0));
    const int oldRow = currentIndex().isValid() ? currentIndex().row() : -1;
    // A step to the next or previous row scrolls by one (the view does that itself when the
    // current row changes); a jump to a row out of sight shows it in the middle.
    if (std::abs(row - oldRow) > 1) {
        const QRect shown = visualRect(target);
        if (!shown.isValid() || !viewport()->rect().contains(shown))
            scrollTo(target, PositionAtCenter);
    }
    if (currentIndex() != target) {
        m_following = true;
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_following = false;
    }
    indicator(this)->markRow(row);
}

int ThesaurusGrid::indicatorRow() const {
    return indicator(this)->markedRow();
}

void ThesaurusGrid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    if (m_behind && m_model)
        followCursor(m_model->cursorRow());
}

bool ThesaurusGrid::viewportEvent(QEvent* event) {
    // The grid's own tooltip over every cell; the cells have none of their own.
    if (event->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), toolTip(), this);
        return true;
    }
    return QTableView::viewportEvent(event);
}
