// The full-text window: layout, keys in the hit list, stopping a scan by Esc or by closing the
// window, the captions, the hourglass and a second start during a scan.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

#include "DbError.h"
#include "FullTextFixture.h"
#include "TFormVTSuche.h"
#include "Table.h"
#include "TempDir.h"

using lexadon::fullTextCancel;

namespace {

// The line a stopped scan writes last into the hit list, 23 spaces before the marker; kCompleted
// is the line after a full scan, with 26 spaces.
const QString kUserStop = QString(23, ' ') + "*** Abbruch durch den Benutzer ***";
const QString kCompleted = QString(26, ' ') + "*** Suche abgeschlossen ***";

// The caption expected during a scan. The tests expect this fixed total even for tables of 25 or
// 100 records, so the total shown does not come from the written table.
QString progress(int record, int hits) {
    return QStringLiteral("Volltextsuche - Eintrag %1/104097  -  Treffer: %2").arg(record).arg(hits);
}

// The event is posted, not sent, so it sits in the queue until the scan itself lets events run; a
// test can queue keys before calling Suche and have them arrive mid-scan.
void postKey(QWidget* target, Qt::Key key, const QString& text) {
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
}

}  // namespace

// Qt Test calls init before and cleanup after each test slot, so every test gets a fresh folder,
// form and table, while m_query and m_groups stay members of the one test object.
class FullTextWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_dir = std::make_unique<lexadon::test::TempDir>();
        m_form = std::make_unique<TFormVTSuche>();
        m_query.setText("TREFFER");
        m_groups.addItems({"alle Fachruppen", "Hausarzt"});
        // Index -1 leaves no group chosen; tests that need a group choose index 0 or 1 themselves.
        m_groups.setCurrentIndex(-1);
        m_table = std::make_unique<lexadon::Table>();
        m_table->setDatabaseName(m_dir->path());
        // The form is given raw pointers to the query field, the group box and the table, so all
        // three must outlive it.
        m_form->setLookup(&m_query, &m_groups, m_table.get());
        m_form->show();
        // Focus on the list lets QTest key clicks without an explicit target reach the list.
        memo()->setFocus();
    }
    // The form goes first because it holds the raw table pointer; the folder goes last, after the
    // table that used it.
    void cleanup() {
        m_form.reset();
        m_table.reset();
        m_dir.reset();
    }

    void layout() {
        QCOMPARE(FormVTSuche, m_form.get());
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Volltextsuche"));
        QCOMPARE(m_form->size(), QSize(577, 611));
        QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
        const Qt::WindowFlags flags = m_form->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(m_form->property("helpContext").toInt(), 3000);

        QPlainTextEdit* list = memo();
        QCOMPARE(list->geometry(), m_form->rect());
        QCOMPARE(list->property("helpContext").toInt(), 0);
        const QFontMetrics metrics(list->font());
        // Equal widths for four narrow and four wide letters show a fixed-pitch font, which the 70
        // + 8 character column padding of each hit line needs to line up.
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("WWWW")));
        QCOMPARE(list->font().pointSize(), 8);
        QCOMPARE(list->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // One empty line before the first search.
        QCOMPARE(list->toPlainText(), QString());
        QCOMPARE(list->document()->blockCount(), 1);
    }

    // A group with no matching tokens gives zero hits and only the completed line; then group 0
    // with rows 3 and 44 as hits gives two hit lines, each the text padded to 70 and the code
    // padded to 8 characters.
    void listShowsTheHitsAndTheFinalCaption() {
        write(45, [](int r) { return r == 3 || r == 44; });
        m_groups.setCurrentIndex(1);  // Hausarzt: the fixture has no group tokens
        m_form->Suche();
        QCOMPARE(lines(), QStringList{kCompleted});
        // The caption quotes the query and the hit count.
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Volltextsuche: \"TREFFER\"  -  Treffer: 0"));

        m_groups.setCurrentIndex(0);
        m_query.setText("treffer");
        m_form->Suche();
        QCOMPARE(lines().size(), 3);
        QCOMPARE(lines()[0], QStringLiteral("Treffer 3").leftJustified(70) + QStringLiteral("X3").leftJustified(8));
        QCOMPARE(lines()[2], kCompleted);
        // The query was typed as "treffer", yet the caption shows it upper-cased.
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Volltextsuche: \"TREFFER\"  -  Treffer: 2"));
        // After a completed scan the cancel flag is left set and the table is closed again.
        QVERIFY(fullTextCancel);
        QVERIFY(!m_table->active());
    }

    // With every even record a hit, the Esc arriving at record 20 leaves 10 hit lines plus the
    // stop line, and the caption keeps the last progress text (20, 10). The window stays open;
    // only a second Esc, after the scan, hides it.
    void escDuringAScanStopsItAndEscAgainHides() {
        write(100, [](int r) { return r % 2 == 0; });
        postKey(memo(), Qt::Key_Escape, "\x1b");  // reaches the list in the turn at record 20
        m_form->Suche();
        QCOMPARE(lines().size(), 11);
        QCOMPARE(lines().back(), kUserStop);
        QCOMPARE(m_form->windowTitle(), progress(20, 10));
        QVERIFY(fullTextCancel);
        QVERIFY(m_form->isVisible());

        QTest::keyClick(memo(), Qt::Key_Escape);
        QVERIFY(!m_form->isVisible());
        QCOMPARE(lines().back(), kUserStop);  // hiding keeps the list
    }

    // Both posted Esc keys arrive in the same turn: the first stops the scan, the second hides the
    // window; with no hits the list holds only the stop line.
    void twoEscInOneTurnStopAndHide() {
        write(100, [](int) { return false; });
        postKey(memo(), Qt::Key_Escape, "\x1b");
        postKey(memo(), Qt::Key_Escape, "\x1b");
        m_form->Suche();
        QVERIFY(!m_form->isVisible());
        QCOMPARE(lines(), QStringList{kUserStop});
    }

    void closingTheWindowDuringAScanStopsIt() {
        write(100, [](int) { return true; });
        // The zero-delay timer fires at the scan's first event turn, record 20, and every record
        // is a hit, so 20 hit lines plus the stop line are expected.
        QTimer::singleShot(0, m_form.get(), [this] { m_form->close(); });
        m_form->Suche();
        QVERIFY(!m_form->isVisible());
        QCOMPARE(lines().size(), 21);  // the stop line is written into the hidden window's list
        QCOMPARE(lines().back(), kUserStop);
        QVERIFY(fullTextCancel);
    }

    void closingAfterAScanSetsTheFlagAndHides() {
        write(5, [](int) { return false; });
        m_form->Suche();
        // The flag is cleared first so the check after close proves that close itself sets it.
        fullTextCancel = false;
        m_form->close();
        QVERIFY(fullTextCancel);
        QVERIFY(!m_form->isVisible());
    }

    // Hits at records 1 and 21 make the only progress caption (20, 1) and the final one report 2.
    // The contents handler records the caption at the first change of the list, which shows
    // whether the caption was reset before the list was cleared.
    void captionKeptUntilTheTwentiethRecord() {
        write(25, [](int r) { return r == 1 || r == 21; });
        QStringList titles;
        connect(m_form.get(), &QWidget::windowTitleChanged, this, [&](const QString& t) { titles << t; });
        QString titleWhenCleared;
        connect(memo()->document(), &QTextDocument::contentsChanged, this, [&] {
            // Only the first change is kept: the clearing of the list at the start of a scan.
            if (titleWhenCleared.isEmpty())
                titleWhenCleared = m_form->windowTitle();
        });
        const QString finalCaption = QStringLiteral("Volltextsuche: \"TREFFER\"  -  Treffer: 2");

        m_form->Suche();
        QCOMPARE(titleWhenCleared, QStringLiteral("Volltextsuche"));
        QCOMPARE(titles, (QStringList{progress(20, 1), finalCaption}));

        titles.clear();
        titleWhenCleared.clear();
        m_form->Suche();
        // A new scan clears the list without first resetting the caption.
        QCOMPARE(titleWhenCleared, finalCaption);  // the last caption of the previous scan
        QCOMPARE(titles, (QStringList{progress(20, 1), finalCaption}));
    }

    // After a scan, letters, digits, Return, Ctrl+V and Backspace neither change the list nor hide
    // the window.
    void everyCharacterKeyIsDiscarded() {
        write(5, [](int r) { return r == 2; });
        m_form->Suche();
        const QString before = memo()->toPlainText();
        QTest::keyClicks(memo(), "abc 12");
        QTest::keyClick(memo(), Qt::Key_Return);
        QTest::keyClick(memo(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(memo(), Qt::Key_Backspace);
        QCOMPARE(memo()->toPlainText(), before);
        QVERIFY(m_form->isVisible());
    }

    void secondStartDuringAScanIsIgnoredAndTheCursorIsTheHourglass() {
        write(60, [](int r) { return r == 50; });
        bool hourglass = false;
        bool nestedIgnored = false;
        // Runs inside the scan's first event turn, while the scan is still in progress.
        QTimer::singleShot(0, m_form.get(), [&] {
            hourglass = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            QVERIFY(m_form->scanRunning());
            const QString before = memo()->toPlainText();
            m_form->Suche();  // the table object is busy: nothing happens
            nestedIgnored = memo()->toPlainText() == before && m_table->active();
        });
        m_form->Suche();
        QVERIFY(hourglass);
        QVERIFY(nestedIgnored);
        // One hit (record 50) plus the completed line; afterwards the override cursor is gone and
        // no scan is marked running.
        QCOMPARE(lines().size(), 2);
        QCOMPARE(lines().back(), kCompleted);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!m_form->scanRunning());
    }

    // When Suche throws DbError, the cursor, the running mark and the flag are all reset, so a
    // following scan with 3 hits still yields 3 hit lines plus the completed line.
    void engineErrorLeavesNoScanRunning() {
        // No table in the folder.
        QVERIFY_THROWS_EXCEPTION(lexadon::DbError, m_form->Suche());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!m_form->scanRunning());
        QVERIFY(fullTextCancel);
        write(3, [](int) { return true; });
        m_form->Suche();  // and the next scan runs
        QCOMPARE(lines().size(), 4);
    }

private:
    // The list is found by object name, so renaming it in the form makes every test fail on a null
    // pointer.
    QPlainTextEdit* memo() const { return m_form->findChild<QPlainTextEdit*>("MemoVTErgebnis"); }
    // An empty list still yields one empty string, as split keeps the single empty part.
    QStringList lines() const { return memo()->toPlainText().split('\n'); }
    // Replaces the table in the folder with count records; isHit picks by record number which ones
    // contain the hit text.
    void write(int count, bool (*isHit)(int)) {
        lexadon::test::writeTable(m_dir->path(), lexadon::test::hitPattern(count, isHit));
    }

    std::unique_ptr<lexadon::test::TempDir> m_dir;
    std::unique_ptr<TFormVTSuche> m_form;
    std::unique_ptr<lexadon::Table> m_table;
    QLineEdit m_query;
    QComboBox m_groups;
};

QTEST_MAIN(FullTextWindowTest)
#include "FullTextWindowTest.moc"
