// The lookup window at work: its layout, the grid bound to the table cursor, the sort switch by
// menu and by focus, the navigation keys, the wheel and the keys that close the window.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QWheelEvent>
#include <QtTest>

#include "Application.h"
#include "ChapterIndicator.h"
#include "InputTranslation.h"
#include "LookupKeys.h"
#include "QtText.h"
#include "TProgressHinweis.h"
#include "TTarvik.h"
#include "Table.h"
#include "ThesaurusGrid.h"
#include "UiTestSupport.h"

using lexadon::Field;
using lexadon::test::LookupWindowRun;
using lexadon::test::MessageRecorder;
using lexadon::test::ThesaurusFolder;
using lexadon::test::WindowLog;

namespace {

// Shorthand for the application singleton. Its end-request flag is cleared in init and read by the
// tests that close the window.
lexadon::Application* app() {
    return lexadon::Application::instance();
}

// Delivers a wheel event synchronously at the middle of target, carrying only an angle delta: the
// pixel delta is empty, there are no buttons, no scroll phase and no inversion. The handler has
// therefore finished by the next line of the test. One notch is 120 by Qt's convention, so deltas
// like -360 or 480 test several notches within one event.
void sendWheel(QWidget* target, QPoint angleDelta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF pos(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), angleDelta, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(target, &event);
}

// Types `text` key by key, also the characters beyond ASCII that QTest::keyClicks refuses.
void typeText(QWidget* target, const QString& text) {
    // The key code comes from the upper-case code point, so 'ü' sends the code of 'Ü', while the
    // event text keeps the character as typed. Any capital letter that later shows in the edit is
    // therefore the window's own doing.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
}

}  // namespace

// Each test function runs against a fresh window built in init and destroyed in cleanup, so no
// focus, cursor or edit text carries over between tests.
class LookupWindowTest : public QObject {
    Q_OBJECT

    static constexpr std::uint32_t kRecords = 200;

    // Owns the folder, window and recorded messages of the current test; replaced in init and
    // reset in cleanup.
    std::unique_ptr<LookupWindowRun> m_run;

    // Forwards to the run's lookup by object name, so tests reach widgets, actions and menus by
    // the names the window gives them.
    template <typename T>
    T* child(const char* name) const {
        return m_run->child<T>(name);
    }
    lexadon::Table& table() const { return m_run->table(); }
    QTableView* grid() const { return m_run->grid(); }
    // Text of the title panel, which the window rewrites to match the current record.
    QString chapter() const { return child<QLabel>("SBICD10_TitlePanel")->text(); }
    // Builds the expected panel text from the current record's code field with the same
    // chapterLine helper, so the check follows the cursor wherever it is.
    QString expectedChapter() const { return lexadon::toQt(lexadon::chapterLine(table().fieldView(Field::IcdKode))); }
    // The row the sort switch starts at: first the record, then the nearest key.
    std::size_t startRow(const char* key) const {
        // A second table on the same folder, so probing never moves the cursor under test. It
        // copies the window table's index name so the seek runs in the same order.
        lexadon::Table probe;
        probe.setDatabaseName(m_run->folder->path());
        probe.open();
        probe.setIndexName(table().indexName());
        probe.first();
        probe.seekNearest(key);
        return probe.currentRow();
    }
    // Sets the focus and checks that it arrived. Focus changes into the search edits are what
    // drive the sort switch, so the tests need the focus to be where they put it.
    void focus(const char* name) {
        QWidget* w = child<QWidget>(name);
        w->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), w);
    }

private slots:
    // Clears an end request left by a test that closed the window, builds a folder of kRecords
    // records and shows the window. Activation must succeed, or key and focus events would not
    // reach the controls.
    void init() {
        app()->clearEndRequest();
        auto folder = std::make_unique<ThesaurusFolder>(kRecords, true);
        m_run = std::make_unique<LookupWindowRun>(std::move(folder));
        QVERIFY(m_run->showAndActivate());
    }
    // Fails the test if any message was recorded and left in the list, naming the first one. The
    // ternary keeps front() from being called on an empty list. Tests that expect a message clear
    // the list themselves.
    void cleanup() {
        QVERIFY2(m_run->messages->entries.empty(),
                 m_run->messages->entries.empty() ? "" : qPrintable(m_run->messages->entries.front().text));
        m_run.reset();
    }

    // What the key handlers receive for a Qt key event.
    void keyTranslation_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("virtualKey");
        QTest::addColumn<int>("typed");  // the Windows-1252 byte, -1 for none
        QTest::newRow("small a") << int(Qt::Key_A) << 0 << "a" << 65 << int('a');
        QTest::newRow("small ä") << int(Qt::Key_Adiaeresis) << 0 << QString::fromUtf8("ä") << 0xFF << 0xE4;
        QTest::newRow("euro sign") << int(Qt::Key_unknown) << 0 << QString::fromUtf8("€") << 0xFF << 0x80;
        QTest::newRow("digit") << int(Qt::Key_1) << 0 << "1" << 49 << int('1');
        QTest::newRow("blank") << int(Qt::Key_Space) << 0 << " " << 32 << 32;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << "\x1b" << 27 << 27;
        QTest::newRow("Enter without text") << int(Qt::Key_Return) << 0 << "" << 13 << 13;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "\b" << 8 << 8;
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << "\x01" << 65 << 1;
        QTest::newRow("Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier) << "x" << 88 << -1;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << "\t" << 9 << -1;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << "\x7f" << 46 << -1;
        QTest::newRow("Down") << int(Qt::Key_Down) << 0 << "" << 40 << -1;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << "" << 34 << -1;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << "" << 33 << -1;
        QTest::newRow("Up") << int(Qt::Key_Up) << 0 << "" << 38 << -1;
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << "" << 112 << -1;
        QTest::newRow("character beyond Windows-1252")
            << int(Qt::Key_unknown) << 0 << QString::fromUtf8("ł") << 0xFF << -1;
    }
    // The byte passes through unsigned char before int, so values from 0x80 up, like 0xE4, compare
    // as positive numbers instead of sign-extended negatives. An empty optional becomes -1 to
    // match the column.
    void keyTranslation() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(int, virtualKey);
        QFETCH(int, typed);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QCOMPARE(int(lexadon::virtualKeyCode(event)), virtualKey);
        const std::optional<char> c = lexadon::typedCharacter(event);
        QCOMPARE(c ? int(static_cast<unsigned char>(*c)) : -1, typed);
    }

    // Pins the pixel geometry of the window and its controls. The height check subtracts the menu
    // bar, so the result does not depend on the platform's menu bar height.
    void layout() {
        QCOMPARE(m_run->window->centralWidget()->size(), QSize(557, 642));
        QCOMPARE(m_run->window->size().width(), 557);
        QCOMPARE(m_run->window->size().height() - m_run->window->menuBar()->height(), 661);
        QCOMPARE(child<QStatusBar>("SBICD10_Title")->geometry().height(), 19);
        QCOMPARE(child<QGroupBox>("GroupBox1")->geometry(), QRect(10, 5, 535, 40));
        QCOMPARE(child<QLineEdit>("ESuchtext")->geometry(), QRect(135, 12, 130, 21));
        QCOMPARE(child<QLineEdit>("ESuchICD")->geometry(), QRect(465, 12, 49, 21));
        QCOMPARE(child<QPushButton>("BVolltextsuche")->geometry(), QRect(439, 10, 75, 25));
        QCOMPARE(grid()->geometry(), QRect(10, 100, 535, 535));
        QVERIFY(!(m_run->window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(m_run->window->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!m_run->window->windowIcon().isNull());

        // Input limits of the three edits and their tooltips; the full-text edit must have none.
        QCOMPARE(child<QLineEdit>("ESuchtext")->maxLength(), 15);
        QCOMPARE(child<QLineEdit>("ESuchICD")->maxLength(), 6);
        QCOMPARE(child<QLineEdit>("ESuchVolltext")->maxLength(), 60);
        QCOMPARE(child<QLineEdit>("ESuchtext")->toolTip(), QString::fromUtf8(" Löschen der Eingabe mit Leertaste "));
        QCOMPARE(grid()->toolTip(),
                 QStringLiteral(" Weitere Informationen zum ICD-10 \n durch Klick auf die jeweilige Zeile "));
        QVERIFY(child<QLineEdit>("ESuchVolltext")->toolTip().isEmpty());

        // The group list has 15 entries, starts with nothing selected (-1) and shows all 15
        // without scrolling.
        auto* groups = child<QComboBox>("CBArztgruppen");
        QCOMPARE(groups->count(), 15);
        QCOMPARE(groups->currentIndex(), -1);
        QCOMPARE(groups->itemText(0), QStringLiteral("alle Fachruppen"));
        QCOMPARE(groups->itemText(12), QString::fromUtf8("Ärztl. Psychotherapeut"));
        QCOMPARE(groups->maxVisibleItems(), 15);

        // Titles, widths and alignments of the grid's columns.
        QAbstractItemModel* model = grid()->model();
        const QStringList titles = {"Diagnose", "ICD-10", "Kennz."};
        const int widths[] = {409, 50, 40};
        // Only column 0 is left-aligned; the other two are centred horizontally, read from row 0's
        // alignment role.
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), titles[c]);
            QCOMPARE(grid()->columnWidth(c), widths[c]);
            const auto align = model->data(model->index(0, c), Qt::TextAlignmentRole).value<Qt::Alignment>();
            QCOMPARE(bool(align & Qt::AlignHCenter), c != 0);
        }
        // The row header must stay visible, because it carries the current-row mark checked in
        // gridFollowsTheCursorAndBack.
        QVERIFY(grid()->verticalHeader()->isVisible());
        QCOMPARE(grid()->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    // The menu's captions, check marks at start and help contexts of every control.
    void menuAndHelpContexts() {
        // The grid shares its help context with the diagnosis edit, and the last four controls
        // carry 0.
        const QList<QPair<const char*, int>> contexts = {
            {"ESuchtext", 1000},  {"ESuchICD", 2000},    {"ESuchVolltext", 3000}, {"DBGrid_ICD10", 1000},
            {"CBArztgruppen", 0}, {"BVolltextsuche", 0}, {"GroupBox1", 0},        {"SBICD10_Title", 0}};
        for (const auto& [name, context] : contexts)
            QCOMPARE(child<QObject>(name)->property("helpContext").toInt(), context);
        QCOMPARE(m_run->window->property("helpContext").toInt(), 1);

        // Each menu action's caption, with & marking its accelerator, and its help context.
        const QList<std::tuple<const char*, QString, int>> items = {
            {"MDatenreorganisieren", "Daten &reorganisieren", 30},
            {"MBeenden", "&Beenden", 40},
            {"MDiagnose", "&Diagnose", 50},
            {"MICD10", "&ICD-10", 60},
            {"MInhalt", "&Inhalt", 1},
            {"MInfo", "Inf&o ...", 5400}};
        for (const auto& [name, caption, context] : items) {
            auto* action = child<QAction>(name);
            QCOMPARE(action->text(), caption);
            QCOMPARE(action->property("helpContext").toInt(), context);
        }
        // N1 must be a separator action, not a command.
        QCOMPARE(child<QAction>("N1")->isSeparator(), true);
        QCOMPARE(child<QMenu>("MZugriffueber")->title(), QStringLiteral("&Sortierung nach ..."));
        QCOMPARE(child<QMenu>("MDatei")->menuAction()->property("helpContext").toInt(), 0);
    }

    // Starts from the diagnosis edit, which holds the focus after showAndActivate, and tabs
    // through all six controls. The last Tab must wrap back to the diagnosis edit, so the cycle is
    // closed.
    void tabOrder() {
        const QStringList cycle = {"ESuchICD",       "ESuchVolltext", "CBArztgruppen",
                                   "BVolltextsuche", "DBGrid_ICD10",  "ESuchtext"};
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ESuchtext"));
        for (const QString& next : cycle) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
    }

    void gridModelIsConsistent() {
        // The tester watches every model signal for the rest of this function and turns
        // inconsistencies into test failures. It is then driven through an order switch, a cursor
        // move and a close. After the close the model must report zero rows.
        QAbstractItemModelTester tester(grid()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(grid()->model()->rowCount(), int(kRecords));
        child<QAction>("MICD10")->trigger();
        table().next();
        table().close();
        QCOMPARE(grid()->model()->rowCount(), 0);
    }

    // The grid's current row and the table cursor move together, both ways, and the row header
    // marks the current row.
    void gridFollowsTheCursorAndBack() {
        // Moving the table cursor must move the grid's current index and the header mark to the
        // same row.
        table().moveToRow(150);
        QCOMPARE(grid()->currentIndex().row(), 150);
        QCOMPARE(static_cast<ThesaurusGrid*>(grid())->indicatorRow(), 150);
        // The indicator column draws its mark on that row and on no other.
        {
            // Grabs the row header as an image and counts dark pixels (gray below 60). Every one
            // must lie inside row 150's band, and there must be at least one.
            QHeaderView* rows = grid()->verticalHeader();
            const QImage image = rows->grab().toImage();
            // The section position is in the header's own coordinates, which are also the
            // coordinates of the grabbed image.
            const int top = rows->sectionViewportPosition(150);
            int inside = 0;
            int outside = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (qGray(image.pixel(x, y)) < 60)
                        ++(y >= top && y < top + rows->sectionSize(150) ? inside : outside);
                }
            }
            QVERIFY(inside > 0);
            QCOMPARE(outside, 0);
        }
        // The grid must have scrolled so the current row's cell is visible.
        QVERIFY(grid()->viewport()->rect().contains(grid()->visualRect(grid()->currentIndex())));

        // Inside the grid, Home and End jump to the first and last records. Right and Left step
        // one record: from 0, Right gives 1 and Left returns to 0.
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Home);
        QCOMPARE(table().currentRow(), std::size_t{0});
        QTest::keyClick(grid(), Qt::Key_Right);
        QCOMPARE(table().currentRow(), std::size_t{1});
        QTest::keyClick(grid(), Qt::Key_Left);
        QCOMPARE(table().currentRow(), std::size_t{0});
        QTest::keyClick(grid(), Qt::Key_End);
        QCOMPARE(table().currentRow(), std::size_t{kRecords - 1});
        QCOMPARE(chapter(), expectedChapter());  // the key release refreshed it
        // Letters do not move the grid.
        QTest::keyClick(grid(), Qt::Key_A);
        QCOMPARE(table().currentRow(), std::size_t{kRecords - 1});
        // A click on a row makes it the table's current record, and shows its detail report.
        const QRect cell = grid()->visualRect(grid()->model()->index(grid()->rowAt(40), 0));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(int(table().currentRow()), grid()->rowAt(40));
        // The detail report arrives as one recorded message captioned Informationen. The list is
        // cleared afterwards so cleanup's empty-message check passes.
        QCOMPARE(m_run->messages->entries.size(), std::size_t{1});
        QCOMPARE(m_run->messages->entries.front().caption, QStringLiteral("Informationen"));
        m_run->messages->entries.clear();
    }

    // The switch runs in full, by menu or by focus, also for the order that is active already.
    // A group box's accelerator selects its first control, wherever the focus was in the box before.
    void groupBoxAcceleratorsSelectTheFirstControl_data() {
        // Focus first goes to a control inside the box, then to the grid, so the accelerator is
        // pressed from outside the box. The expected focus is the box's first control, whichever
        // one held the focus before.
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Alt+K after the code edit") << "ESuchICD" << int(Qt::Key_K) << "ESuchtext";
        QTest::newRow("Alt+V after the start button") << "BVolltextsuche" << int(Qt::Key_V) << "ESuchVolltext";
        QTest::newRow("Alt+V after the group list") << "CBArztgruppen" << int(Qt::Key_V) << "ESuchVolltext";
    }
    void groupBoxAcceleratorsSelectTheFirstControl() {
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(QString, expected);
        focus(qPrintable(before));
        focus("DBGrid_ICD10");
        QTest::keyClick(grid(), Qt::Key(key), Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(qPrintable(expected)));
    }

    void sortSwitch_data() {
        // Five ways into a sort order; diagnosis tells which order must be active afterwards. The
        // diagnosis order is already active at start, so the "again" and "click back" rows check
        // that the switch still runs in full.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("diagnosis");
        QTest::newRow("menu: code") << "MICD10" << false;
        QTest::newRow("menu: diagnosis again") << "MDiagnose" << true;
        QTest::newRow("focus: Tab into the code edit") << "Tab" << false;
        QTest::newRow("focus: click back into the diagnosis edit") << "click" << true;
        QTest::newRow("focus: Alt+K from the grid") << "Alt+K" << true;
    }
    void sortSwitch() {
        QFETCH(QString, how);
        QFETCH(bool, diagnosis);
        auto* diagnosisEdit = child<QLineEdit>("ESuchtext");
        auto* codeEdit = child<QLineEdit>("ESuchICD");
        // Both edits and both lookup-key lists get content, and the cursor is moved away from its
        // start, so every reset the switch performs becomes visible. The switch must clear the
        // other order's edit and both key lists, then move the cursor to startRow.
        diagnosisEdit->setText("HUST");
        codeEdit->setText("A09");
        table().moveToRow(100);
        lexadon::lookupKeys() = {"HUST", "HUS"};

        // From the diagnosis edit, Tab goes to the code edit, as tabOrder shows.
        if (how == "Tab") {
            QTest::keyClick(diagnosisEdit, Qt::Key_Tab);
        } else if (how == "click") {
            // The grid takes the focus first, so the click causes a real focus change back into
            // the diagnosis edit.
            focus("DBGrid_ICD10");
            QTest::mouseClick(diagnosisEdit, Qt::LeftButton);
        } else if (how == "Alt+K") {
            focus("DBGrid_ICD10");
            QTest::keyClick(grid(), Qt::Key_K, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), diagnosisEdit);
        } else {
            child<QAction>(qPrintable(how))->trigger();
            // A menu choice leaves the focus where it was.
            QCOMPARE(QApplication::focusWidget(), diagnosisEdit);
        }

        QCOMPARE(child<QAction>("MDiagnose")->isChecked(), diagnosis);
        QCOMPARE(child<QAction>("MICD10")->isChecked(), !diagnosis);
        // The index name shows the active order: INDEX_FELD for diagnosis, ICD_KODE for code.
        QCOMPARE(table().indexName(), std::string(diagnosis ? "INDEX_FELD" : "ICD_KODE"));
        QVERIFY(!table().exclusive());
        // Expected start row: a seek for "1" in the diagnosis order or " " in the code order,
        // computed by startRow on a separate table.
        QCOMPARE(table().currentRow(), startRow(diagnosis ? "1" : " "));
        QVERIFY(lexadon::lookupKeys().current.empty());
        QVERIFY(lexadon::lookupKeys().previous.empty());
        QCOMPARE(diagnosisEdit->text(), diagnosis ? QStringLiteral("HUST") : QString());
        QCOMPARE(codeEdit->text(), diagnosis ? QString() : QStringLiteral("A09"));
        QCOMPARE(chapter(), expectedChapter());
        QCOMPARE(grid()->currentIndex().row(), int(table().currentRow()));
    }

    // Focus coming back from a message box or entering other controls changes nothing.
    void focusIntoOtherControlsKeepsTheOrder() {
        // Only the two search edits switch the order. Focusing any other control must leave the
        // record at 77 and keep the diagnosis order checked.
        table().moveToRow(77);
        for (const char* name : {"ESuchVolltext", "CBArztgruppen", "BVolltextsuche", "DBGrid_ICD10"}) {
            focus(name);
            QCOMPARE(table().currentRow(), std::size_t{77});
        }
        QCOMPARE(child<QAction>("MDiagnose")->isChecked(), true);
    }

    // Page keys move 16 single records and stop at either end; modifiers are not looked at.
    void navigationKeysInTheSearchEdits_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("to");
        const int last = int(kRecords) - 1;
        for (const char* edit : {"ESuchtext", "ESuchICD"}) {
            // e builds the row's name and name is the column value; both come from the same
            // control name.
            const QByteArray e(edit);
            const QString name = QString::fromLatin1(edit);
            QTest::newRow(e + ": Down") << name << 10 << int(Qt::Key_Down) << 0 << 11;
            QTest::newRow(e + ": Shift+Down") << name << 10 << int(Qt::Key_Down) << int(Qt::ShiftModifier) << 11;
            QTest::newRow(e + ": Up") << name << 10 << int(Qt::Key_Up) << 0 << 9;
            QTest::newRow(e + ": Shift+Up") << name << 10 << int(Qt::Key_Up) << int(Qt::ShiftModifier) << 9;
            QTest::newRow(e + ": Page Down") << name << 10 << int(Qt::Key_PageDown) << 0 << 26;
            QTest::newRow(e + ": Page Up") << name << 40 << int(Qt::Key_PageUp) << 0 << 24;
            QTest::newRow(e + ": Page Down near the end") << name << last - 5 << int(Qt::Key_PageDown) << 0 << last;
            QTest::newRow(e + ": Page Down on the last") << name << last << int(Qt::Key_PageDown) << 0 << last;
            QTest::newRow(e + ": Down on the last") << name << last << int(Qt::Key_Down) << 0 << last;
            QTest::newRow(e + ": Page Up near the start") << name << 3 << int(Qt::Key_PageUp) << 0 << 0;
            QTest::newRow(e + ": Up on the first") << name << 0 << int(Qt::Key_Up) << 0 << 0;
            QTest::newRow(e + ": Home is the edit's") << name << 10 << int(Qt::Key_Home) << 0 << 10;
        }
    }
    void navigationKeysInTheSearchEdits() {
        QFETCH(QString, edit);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, to);
        focus(qPrintable(edit));
        auto* line = child<QLineEdit>(qPrintable(edit));
        // Text with the caret at 1 shows whether the edit handled the key itself. The title panel
        // is cleared so the chapter check proves the move rewrote it.
        line->setText("ABC");
        line->setCursorPosition(1);
        table().moveToRow(std::size_t(from));
        child<QLabel>("SBICD10_TitlePanel")->clear();

        QTest::keyClick(line, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(int(table().currentRow()), to);
        QCOMPARE(grid()->currentIndex().row(), to);
        QCOMPARE(chapter(), expectedChapter());
        // Home belongs to the edit and moves its caret, so only the other keys are checked for
        // being swallowed. The text must survive every key.
        if (key != Qt::Key_Home) {
            // Swallowed: the edit neither moved its caret nor selected anything.
            QCOMPARE(line->cursorPosition(), 1);
            QVERIFY(!line->hasSelectedText());
        }
        QCOMPARE(line->text(), QStringLiteral("ABC"));
    }

    // One record per wheel event, whatever its delta and wherever the focus; no control scrolls
    // or changes by itself.
    void wheel_data() {
        // move is the expected change of record. A negative vertical delta, towards the user, goes
        // one record forward and a positive one goes one back, even for three or four notches at
        // once. A sideways turn or a zero delta moves nothing, Shift held or not.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QPoint>("angleDelta");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("move");
        QTest::newRow("drop-down list, towards the user") << "CBArztgruppen" << QPoint(0, -120) << 0 << 1;
        QTest::newRow("drop-down list, away") << "CBArztgruppen" << QPoint(0, 120) << 0 << -1;
        QTest::newRow("drop-down list, three notches at once") << "CBArztgruppen" << QPoint(0, -360) << 0 << 1;
        QTest::newRow("drop-down list, sideways") << "CBArztgruppen" << QPoint(120, 0) << 0 << 0;
        QTest::newRow("grid") << "DBGrid_ICD10" << QPoint(0, -120) << 0 << 1;
        QTest::newRow("grid, fast turn away") << "DBGrid_ICD10" << QPoint(0, 480) << 0 << -1;
        QTest::newRow("diagnosis edit") << "ESuchtext" << QPoint(0, -120) << 0 << 1;
        QTest::newRow("diagnosis edit, Ctrl held") << "ESuchtext" << QPoint(0, -120) << int(Qt::ControlModifier) << 1;
        QTest::newRow("button") << "BVolltextsuche" << QPoint(0, 120) << 0 << -1;
        QTest::newRow("no delta") << "CBArztgruppen" << QPoint(0, 0) << int(Qt::ShiftModifier) << 0;
    }
    void wheel() {
        QFETCH(QString, target);
        QFETCH(QPoint, angleDelta);
        QFETCH(int, modifiers);
        QFETCH(int, move);
        auto* groups = child<QComboBox>("CBArztgruppen");
        // Index 4 is set so a list that handled the wheel itself would show a different selection
        // afterwards.
        groups->setCurrentIndex(4);
        // For the grid row the focus stays on the group list, so the grid gets the wheel without
        // holding the focus. Every other row focuses its own target.
        focus(qPrintable(target == "DBGrid_ICD10" ? QStringLiteral("CBArztgruppen") : target));
        table().moveToRow(100);
        // Taken before the wheel, because the grid must not scroll by itself. Only the record move
        // may change what it shows.
        const int scroll = grid()->verticalScrollBar()->value();
        child<QLabel>("SBICD10_TitlePanel")->clear();

        QWidget* receiver = child<QWidget>(qPrintable(target));
        // In a Qt scroll area, wheel events arrive at the viewport, so that is where a real wheel
        // over the grid lands.
        if (target == "DBGrid_ICD10")
            receiver = grid()->viewport();
        sendWheel(receiver, angleDelta, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(int(table().currentRow()), 100 + move);
        QCOMPARE(groups->currentIndex(), 4);
        QCOMPARE(grid()->verticalScrollBar()->value(), scroll);
        QCOMPARE(chapter(), expectedChapter());
    }

    // The open drop-down list hands the wheel to the window too.
    void wheelOverTheOpenList() {
        // Opens the real popup and sends the wheel to its list viewport. The record must move from
        // 50 to 51, while the list's highlighted row and the combo's selection stay at 2, also
        // after the popup closes.
        auto* groups = child<QComboBox>("CBArztgruppen");
        groups->setCurrentIndex(2);
        table().moveToRow(50);
        groups->showPopup();
        QWidget* list = groups->view()->viewport();
        QVERIFY(list->isVisible());
        sendWheel(list, QPoint(0, -120));
        QCOMPARE(table().currentRow(), std::size_t{51});
        QCOMPARE(groups->view()->currentIndex().row(), 2);
        groups->hidePopup();
        QCOMPARE(groups->currentIndex(), 2);
    }

    void escapeClosesTheWindowFromSomeControls_data() {
        // Escape ends the application from the grid and the three edits, but not from the group
        // list or the button.
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("closes");
        QTest::newRow("grid") << "DBGrid_ICD10" << true;
        QTest::newRow("diagnosis edit") << "ESuchtext" << true;
        QTest::newRow("code edit") << "ESuchICD" << true;
        QTest::newRow("full-text edit") << "ESuchVolltext" << true;
        QTest::newRow("drop-down list") << "CBArztgruppen" << false;
        QTest::newRow("button") << "BVolltextsuche" << false;
    }
    void escapeClosesTheWindowFromSomeControls() {
        QFETCH(QString, control);
        QFETCH(bool, closes);
        focus(qPrintable(control));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // A close both sets the end request and hides the window; init clears the request before
        // the next test.
        QCOMPARE(app()->endRequested(), closes);
        QCOMPARE(m_run->window->isVisible(), !closes);
    }

    void beendenClosesTheWindow() {
        // The menu's end command has the same result as Escape: end request set and window hidden.
        child<QAction>("MBeenden")->trigger();
        QVERIFY(app()->endRequested());
        QVERIFY(!m_run->window->isVisible());
    }

    // Enter in the full-text edit starts nothing and changes nothing; the edits show capitals.
    void enterAndCapitals() {
        // Typed lower-case letters appear as capitals, while ß is kept as it is and not turned
        // into SS.
        focus("ESuchVolltext");
        typeText(QApplication::focusWidget(), QString::fromUtf8("hüsteln ß"));
        QCOMPARE(child<QLineEdit>("ESuchVolltext")->text(), QString::fromUtf8("HÜSTELN ß"));
        table().moveToRow(30);
        // Enter must leave the window open, the record at 30 and no end request.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(m_run->window->isVisible());
        QCOMPARE(table().currentRow(), std::size_t{30});
        QVERIFY(!app()->endRequested());
    }
};

int main(int argc, char** argv) {
    // The application object is created before the test object, so app() and the windows built in
    // init find it. The command line goes to qExec so single test functions can be picked.
    lexadon::Application application(argc, argv);
    application.setTitle(QStringLiteral("Lexadon"));
    LookupWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LookupWindowTest.moc"
