// Typing into the real search edits of the lookup window, and the detail report of a grid row.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

#include "Application.h"
#include "ChapterIndicator.h"
#include "Cp1252.h"
#include "DbfFile.h"
#include "LookupKeys.h"
#include "MessageLayout.h"
#include "QtText.h"
#include "SearchKey.h"
#include "TProgressHinweis.h"
#include "TTarvik.h"
#include "Table.h"
#include "ThesaurusGenerator.h"
#include "UiTestSupport.h"

using lexadon::Field;
using lexadon::MessageIcon;
using lexadon::test::LookupWindowRun;
using lexadon::test::MessageRecorder;
using lexadon::test::ThesaurusFolder;
using lexadon::test::WindowLog;

namespace {

// Diagnosis order: 05PROMILLERAUSC 1HALSWIRBELFRAC GASTROENTERITIS HUEFTGELENCSDYS HUSTEN OEDEM
// UEBELCEIT; code order: A09.0 A09.9 F10.0 Q65.8 R05 R11 R60.9 S12.01.
void writeFixture(const std::string& dir) {
    // Drives the lookup window's two search edits, ESuchtext for diagnoses and ESuchICD for codes,
    // with synthetic key events. After each sequence it checks the edit text, the caret, the table
    // row, the grid row, the chapter label and the recorded message boxes. writeFixture builds an
    // eight-record table with both index tags; the comment above it lists both orders, so each
    // expected record can be traced by hand. typeText sends one key event per character, so
    // characters beyond ASCII arrive with their text. The same window gives a detail report on
    // Enter or a left click in the grid. layoutMessage turns such a report into a two-column
    // rich-text table.
    struct Row {
        const char* text;
        const char* code;
        const char* notation;
        const char* sex;
    };
    // Texts are written in UTF-8 and converted by test::w. Only Hüftgelenksdysplasie has a sex
    // value ("WW") and only Gastroenteritis a notation ("!"), so each report or restriction check
    // can be traced to a single record.
    const Row rows[] = {
        {"Husten", "R05", "", ""},
        {"Gastroenteritis, infektiös", "A09.0", "", ""},
        {"Übelkeit", "R11", "", ""},
        {"1. Halswirbel, Fraktur", "S12.01", "", ""},
        {"Hüftgelenksdysplasie", "Q65.8", "", "WW"},
        {"Gastroenteritis", "A09.9", "!", ""},
        {"0,5-Promille-Rausch", "F10.0", "", ""},
        {"Ödem", "R60.9", "", ""},
    };
    lexadon::DbfWriter writer = lexadon::thesaurusWriter();
    for (const Row& r : rows) {
        const std::string text = lexadon::test::w(r.text);
        // The search key is made with MakeSearchKey from the converted text, so INDEX_FELD matches
        // the text as it would in a real table; for example, Hüftgelenksdysplasie sorts as
        // HUEFTGELENCSDYS.
        writer.append({lexadon::MakeSearchKey(text), r.code, r.notation, text, r.sex, "", "", "", "", "", "", ""});
    }
    writer.write(dir + "/ICD10.DBF");
    lexadon::Table t;
    t.setDatabaseName(dir);
    // The tags are added only after the table is written, which creates ICD10.MDX the same way
    // test::indexBothTags does.
    t.addIndexTag(lexadon::kTagDiagnosis);
    t.addIndexTag(lexadon::kTagCode);
}

// Types `text` key by key, also the characters beyond ASCII that QTest::keyClicks refuses.
void typeText(QWidget* target, const QString& text) {
    for (const QChar ch : text) {
        // Qt key codes for letters are the upper-case Unicode values, so ü is sent as key Ü while
        // the event text keeps the lower-case character the edit must handle. The blank needs its
        // own key code.
        const Qt::Key key = ch == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key(ch.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, target, key, QString(ch), Qt::NoModifier);
    }
}

}  // namespace

class IncrementalLookupTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LookupWindowRun> m_run;

    template <typename T>
    T* child(const char* name) const {
        return m_run->child<T>(name);
    }
    lexadon::Table& table() const { return m_run->table(); }
    QTableView* grid() const { return m_run->grid(); }
    QString currentText() const {
        // fieldAsString gives Windows-1252 bytes, which are converted so they can be compared with
        // UTF-8 literals.
        return QString::fromStdString(lexadon::cp1252ToUtf8(table().fieldAsString(Field::Text)));
    }
    QLineEdit* focusEdit(const char* name) {
        auto* edit = child<QLineEdit>(name);
        // Tab focus is the reason a user gets by tabbing in, on which QLineEdit selects its whole
        // text.
        edit->setFocus(Qt::TabFocusReason);
        return edit;
    }

private slots:
    void init() {
        lexadon::Application::instance()->clearEndRequest();
        auto folder = std::make_unique<ThesaurusFolder>();
        writeFixture(folder->path());
        m_run = std::make_unique<LookupWindowRun>(std::move(folder));
        QVERIFY(m_run->showAndActivate());
        // The window must open with focus in the diagnosis edit, because the tests type from
        // there.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ESuchtext"));
    }
    void cleanup() { m_run.reset(); }

    // Keystroke sequences in either edit: the text and caret they leave, the row the grid stands
    // on and the refusal shown last, if any.
    void typing_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("message");

        // Lower-case input shows in upper case, and the caret stays at the end.
        QTest::newRow("hust") << "ESuchtext"
                              << "hust"
                              << "HUST" << 4 << "Husten"
                              << "";
        // The hyphen stays in the edit, and the seek still lands on the first Gastroenteritis
        // record in diagnosis order.
        QTest::newRow("hyphen kept") << "ESuchtext"
                                     << "ga-s"
                                     << "GA-S" << 4 << "Gastroenteritis, infektiös"
                                     << "";
        // After a refused ä the edit goes back to ÜB and the grid stays on Übelkeit; the message
        // shows the key with the small ä as it was typed.
        QTest::newRow("small ä refused") << "ESuchtext" << QString::fromUtf8("übä") << QString::fromUtf8("ÜB") << 2
                                         << QString::fromUtf8("Übelkeit")
                                         << QString::fromUtf8("Diagnose \"ÜBä\" nicht gefunden!");
        // The blank empties the edit and sets the caret to 0, leaving the grid on 1. Halswirbel,
        // Fraktur.
        QTest::newRow("blank resets") << "ESuchtext"
                                      << "hu "
                                      << "" << 0 << "1. Halswirbel, Fraktur"
                                      << "";
        // After the reset, the refused Q ends on 0,5-Promille-Rausch, the first record in
        // diagnosis order.
        QTest::newRow("refused after reset") << "ESuchtext"
                                             << "hu q"
                                             << "" << 0 << "0,5-Promille-Rausch"
                                             << "Diagnose \"Q\" nicht gefunden!";
        // The code edit inserts the point after three characters, so "a099" becomes A09.9 with the
        // caret at 5.
        QTest::newRow("point inserted") << "ESuchICD"
                                        << "a099"
                                        << "A09.9" << 5 << "Gastroenteritis"
                                        << "";
        // A point typed at that place is not doubled.
        QTest::newRow("point typed") << "ESuchICD"
                                     << "a09.9"
                                     << "A09.9" << 5 << "Gastroenteritis"
                                     << "";
        // The rebuilt A09.X stays in the edit and appears in the message, while the grid returns
        // to A09.0.
        QTest::newRow("code refused") << "ESuchICD"
                                      << "a09x"
                                      << "A09.X" << 5 << "Gastroenteritis, infektiös"
                                      << "ICD-10  \"A09.X\"  nicht gefunden!";
        // A seventh character is refused: the edit keeps S12.01 with the caret at 6, and the
        // message shows S12.01X.
        QTest::newRow("seventh character") << "ESuchICD"
                                           << "s1201x"
                                           << "S12.01" << 6 << "1. Halswirbel, Fraktur"
                                           << "ICD-10  \"S12.01X\"  nicht gefunden!";
        // A blank in the code edit empties it, and the grid ends on A09.0, the first code.
        QTest::newRow("code blank") << "ESuchICD"
                                    << "r6 "
                                    << "" << 0 << "Gastroenteritis, infektiös"
                                    << "";
    }
    void typing() {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, record);
        QFETCH(QString, message);

        QLineEdit* e = focusEdit(qPrintable(edit));
        typeText(e, typed);
        QCOMPARE(e->text(), text);
        QCOMPARE(e->cursorPosition(), caret);
        QCOMPARE(currentText(), record);
        // The grid's current row must follow the table's row, so the view cannot stand on a
        // different record than the data.
        QCOMPARE(grid()->currentIndex().row(), int(table().currentRow()));
        // The chapter line follows the last move, also after a reset or a refusal.
        QCOMPARE(child<QLabel>("SBICD10_TitlePanel")->text(),
                 lexadon::toQt(lexadon::chapterLine(table().fieldView(Field::IcdKode))));
        if (message.isEmpty()) {
            QVERIFY(m_run->messages->entries.empty());
        } else {
            QVERIFY(!m_run->messages->entries.empty());
            // Only the last box is checked, since earlier keystrokes in the sequence may have
            // shown others.
            const MessageRecorder::Entry& box = m_run->messages->entries.back();
            QCOMPARE(box.icon, MessageIcon::Error);
            QCOMPARE(box.caption, QStringLiteral("Fehler"));
            QCOMPARE(box.text, message);
        }
        QVERIFY(m_run->window->isVisible());
    }

    // The refusal is on the screen over the rebuilt code, while the grid stands where the refused
    // key led; closing it puts the cursor back.
    void refusalIsShownBeforeTheCursorGoesBack() {
        QLineEdit* e = focusEdit("ESuchICD");
        QString editWhileShown;
        QString recordWhileShown;
        // onShow runs while the box is on the screen, so it captures the state before the box
        // closes.
        m_run->messages->onShow = [&](const MessageRecorder::Entry&) {
            editWhileShown = e->text();
            recordWhileShown = currentText();
        };
        typeText(e, "a09x");
        QCOMPARE(editWhileShown, QStringLiteral("A09.X"));
        // While the box shows, the grid stands where the refused key led; once it closes, the grid
        // is back on A09.0.
        QCOMPARE(recordWhileShown, QStringLiteral("0,5-Promille-Rausch"));
        QCOMPARE(currentText(), QString::fromUtf8("Gastroenteritis, infektiös"));
    }

    // With the whole text selected, as after tabbing into the edit, the next letter starts afresh.
    void wholeTextSelected() {
        QLineEdit* e = focusEdit("ESuchtext");
        typeText(e, "hust");
        e->selectAll();
        // With the whole text selected, the typed ö replaces it, and the seek starts from Ö alone.
        typeText(e, QString::fromUtf8("ö"));
        QCOMPARE(e->text(), QString::fromUtf8("Ö"));
        QCOMPARE(currentText(), QString::fromUtf8("Ödem"));
    }

    // Backspace and Enter are the edit's own; neither seeks nor touches the keys.
    void backspaceAndEnter() {
        QLineEdit* e = focusEdit("ESuchtext");
        typeText(e, "hus");
        QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(e->text(), QStringLiteral("HU"));
        // Backspace shortened only the edit; the key kept by lookupKeys is still HUS.
        QCOMPARE(lexadon::lookupKeys().current, std::string("HUS"));
        QCOMPARE(currentText(), QStringLiteral("Husten"));
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(e->text(), QStringLiteral("HU"));
        QCOMPARE(currentText(), QStringLiteral("Husten"));
        QVERIFY(m_run->messages->entries.empty());  // no detail report from a search edit
    }

    // A character Windows-1252 cannot hold never reaches the lookup or the edit.
    void characterOutsideTheCodePageIsSwallowed() {
        QLineEdit* e = focusEdit("ESuchtext");
        typeText(e, "hus");
        // The row is moved away first, so any seek caused by Ω would show up as a change of row.
        table().moveToRow(0);
        typeText(e, QString::fromUtf8("Ω"));
        QCOMPARE(e->text(), QStringLiteral("HUS"));
        QCOMPARE(table().currentRow(), std::size_t{0});
        QCOMPARE(lexadon::lookupKeys().current, std::string("HUS"));
        QVERIFY(m_run->messages->entries.empty());
    }

    // After the code order was chosen from the menu, typing into the diagnosis edit seeks among
    // the codes and checks the search key of the record found.
    void diagnosisEditInTheCodeOrder() {
        QLineEdit* e = focusEdit("ESuchtext");
        // The menu action switches the order to codes, and focus stays in the edit.
        child<QAction>("MICD10")->trigger();
        QCOMPARE(QApplication::focusWidget(), e);
        typeText(e, "h");
        QCOMPARE(currentText(), QString::fromUtf8("Hüftgelenksdysplasie"));  // Q65.8, first code after "H"
        QVERIFY(m_run->messages->entries.empty());
        typeText(e, "e");
        // The first code at or above "HE" is again Q65.8, whose search key does not begin with HE,
        // so the key check refuses it.
        QCOMPARE(m_run->messages->entries.size(), std::size_t{1});
        QCOMPARE(m_run->messages->entries.back().text, QStringLiteral("Diagnose \"HE\" nicht gefunden!"));
    }

    // Enter in the grid and a click on a data cell give the same box; the right button, the
    // title row and the indicator column give none.
    void detailReport() {
        QLineEdit* e = focusEdit("ESuchtext");
        typeText(e, QString::fromUtf8("hü"));
        const std::size_t row = table().currentRow();
        const QString expected = QString::fromUtf8(
            "ICD-Kode:\tQ65.8\rDiagnosetext:\tHüftgelenksdysplasie\r\rGeschlecht:\tüberwiegend weibliche Patienten\r");

        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Return);
        QCOMPARE(m_run->messages->entries.size(), std::size_t{1});

        // Clicks on the cell in column 1 of the current row, a data cell.
        const QRect cell = grid()->visualRect(grid()->model()->index(int(row), 1));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(m_run->messages->entries.size(), std::size_t{2});
        for (const MessageRecorder::Entry& box : m_run->messages->entries) {
            QCOMPARE(box.icon, MessageIcon::Information);
            QCOMPARE(box.caption, QStringLiteral("Informationen"));
            QCOMPARE(box.text, expected);
        }
        // Neither Enter nor the click moves the current row.
        QCOMPARE(table().currentRow(), row);

        QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, cell.center());
        QHeaderView* titles = grid()->horizontalHeader();
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, QPoint(titles->sectionPosition(0) + 5, 5));
        QHeaderView* indicator = grid()->verticalHeader();
        QTest::mouseClick(indicator->viewport(), Qt::LeftButton, {},
                          QPoint(3, indicator->sectionViewportPosition(int(row)) + 3));
        // None of the three clicks added a box; the count stays at two.
        QCOMPARE(m_run->messages->entries.size(), std::size_t{2});
    }

    // The box shows each carriage return as a line break and each tab as the gap between a label
    // column and a value column.
    void boxLayout() {
        // The ampersand and angle brackets check that the value is escaped in the rich text. The
        // line with no tab checks a row that spans both columns.
        const QString message = QString::fromUtf8(
            "ICD-Kode:\tA09.0\rDiagnosetext:\tHusten & <Fieber>\r\r"
            "\rSonstige nur zur sekundären Verschlüsselung\r");
        const lexadon::MessageLayout layout = lexadon::layoutMessage(message);
        QVERIFY(layout.richText);
        QTextDocument doc;
        doc.setHtml(layout.text);
        QTextTable* table = nullptr;
        for (QTextFrame* frame : doc.rootFrame()->childFrames())
            table = table ? table : qobject_cast<QTextTable*>(frame);
        QVERIFY(table);
        // Splitting at each carriage return gives ICD-Kode, Diagnosetext, two empty lines and the
        // Sonstige line; the final carriage return adds no row, so there are 5 rows.
        QCOMPARE(table->rows(), 5);
        QCOMPARE(table->columns(), 2);
        auto cellText = [&](int r, int c) {
            const QTextTableCell cell = table->cellAt(r, c);
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            return cursor.selectedText().trimmed();
        };
        QCOMPARE(cellText(0, 0), QStringLiteral("ICD-Kode:"));
        QCOMPARE(cellText(0, 1), QStringLiteral("A09.0"));
        QCOMPARE(cellText(1, 1), QStringLiteral("Husten & <Fieber>"));
        QCOMPARE(cellText(2, 0), QString());
        QCOMPARE(cellText(4, 0), QString::fromUtf8("Sonstige nur zur sekundären Verschlüsselung"));
        QCOMPARE(table->cellAt(4, 0).columnSpan(), 2);

        const QString plain = QStringLiteral("ICD-10  \"A09.X\"  nicht gefunden!");
        // A message without a tab is returned unchanged as plain text.
        QCOMPARE(lexadon::layoutMessage(plain).richText, false);
        QCOMPARE(lexadon::layoutMessage(plain).text, plain);
    }
};

int main(int argc, char** argv) {
    lexadon::Application application(argc, argv);
    application.setTitle(QStringLiteral("Lexadon"));
    IncrementalLookupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "IncrementalLookupTest.moc"
