// The full-text search started from the lookup window: the refused blank query, the hit list of a
// scan over ICD10_DBFVT, Esc and closing during a scan, and a second start while one runs.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "Application.h"
#include "Cp1252.h"
#include "FullTextScan.h"
#include "QtText.h"
#include "ScreenCursor.h"
#include "TFormVTSuche.h"
#include "TProgressHinweis.h"
#include "TTarvik.h"
#include "Table.h"
#include "UiTestSupport.h"

using lexadon::MessageIcon;
using lexadon::test::LookupWindowRun;
using lexadon::test::MessageRecorder;
using lexadon::test::ThesaurusFolder;
using lexadon::test::WindowLog;

namespace {

// Exercises the full-text search form TFormVTSuche, opened from a lookup window built over a
// generated folder of 3000 records. Each test types a query into ESuchVolltext and clicks
// BVolltextsuche. The click runs the whole scan before it returns, so the checks after it see the
// finished hit list in MemoVTErgebnis and the form's final caption. Events posted and zero timers
// set before the click fire while the scan runs. That is how Esc, closing the form, closing the
// lookup window and a second click are made to arrive mid-scan. expectedList runs FullTextScan
// directly on the same folder to get the lines the form should show.
const QString kUserStop = QString(23, ' ') + "*** Abbruch durch den Benutzer ***";
const QString kCompleted = QString(26, ' ') + "*** Suche abgeschlossen ***";

lexadon::Application* app() {
    return lexadon::Application::instance();
}

// The hit list the scan logic gives for the table in `dir`, as the window should show it.
QStringList expectedList(const std::string& dir, const std::string& query, int group) {
    lexadon::Table table;
    table.setDatabaseName(dir);
    bool cancel = false;
    QStringList lines;
    lexadon::FullTextScan::Hooks hooks;
    // The hooks feed the query, collect each line as a QString and drop caption updates. cancel
    // stays false, so this scan always runs to its end.
    hooks.readQuery = [&] { return query; };
    hooks.appendLine = [&](std::string_view line) { lines << lexadon::toQt(line); };
    hooks.setCaption = [](std::string_view) {};
    lexadon::FullTextScan(table, cancel, std::move(hooks)).run(group);
    return lines;
}

}  // namespace

class FullTextSearchTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LookupWindowRun> m_run;
    std::unique_ptr<TFormVTSuche> m_form;

    template <typename T>
    T* child(const char* name) const {
        return m_run->child<T>(name);
    }
    QLineEdit* query() const { return child<QLineEdit>("ESuchVolltext"); }
    QPushButton* start() const { return child<QPushButton>("BVolltextsuche"); }
    QPlainTextEdit* hitList() const { return m_form->findChild<QPlainTextEdit*>("MemoVTErgebnis"); }
    QStringList lines() const { return hitList()->toPlainText().split('\n'); }
    void postEsc() const {
        // The event is posted rather than sent, so it waits in the queue and is handled only when
        // a running scan lets events through.
        QCoreApplication::postEvent(hitList(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b"));
    }

private slots:
    void init() {
        app()->clearEndRequest();
        auto folder = std::make_unique<ThesaurusFolder>(3000, true);
        m_run = std::make_unique<LookupWindowRun>(std::move(folder));
        m_form = std::make_unique<TFormVTSuche>();
        QVERIFY(m_run->showAndActivate());
    }
    void cleanup() {
        m_form.reset();
        m_run.reset();
    }

    void blankQueryIsRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
    }
    void blankQueryIsRefused() {
        QFETCH(QString, text);
        // Focus starts on the grid, so the later checks show that the refusal moves focus away
        // from the query edit while the box is up, and puts it back on the edit afterwards.
        child<QWidget>("DBGrid_ICD10")->setFocus();
        query()->setText(text);
        bool focusAwayWhileShown = false;
        m_run->messages->onShow = [&](const MessageRecorder::Entry&) {
            focusAwayWhileShown = QApplication::focusWidget() != query();
        };
        start()->click();
        QCOMPARE(m_run->messages->entries.size(), std::size_t{1});
        QCOMPARE(m_run->messages->entries[0].icon, MessageIcon::Error);
        QCOMPARE(m_run->messages->entries[0].caption, QStringLiteral("Fehler"));
        QCOMPARE(m_run->messages->entries[0].text, QStringLiteral("Kein Suchtext angegeben!"));
        QVERIFY(focusAwayWhileShown);
        QCOMPARE(QApplication::focusWidget(), query());
        // A refused query neither shows the form nor opens the table the scan reads.
        QVERIFY(!m_form->isVisible());
        QVERIFY(!m_run->window->scanTable().active());
    }

    // After a search, a refused one leaves the window and its list as they were.
    void blankQueryLeavesTheWindowAsItWas() {
        query()->setText("HUSTEN");
        start()->click();
        const QString list = hitList()->toPlainText();
        const QString caption = m_form->windowTitle();
        query()->setText(" ");
        start()->click();
        // The count is still one because the blank query is refused; the first search added no
        // box.
        QCOMPARE(m_run->messages->entries.size(), std::size_t{1});
        QVERIFY(m_form->isVisible());
        QCOMPARE(hitList()->toPlainText(), list);
        QCOMPARE(m_form->windowTitle(), caption);
    }

    void scanListsTheHitsWithoutMovingTheGrid() {
        lexadon::Table& grid = m_run->window->browsingTable();
        grid.moveToRow(123);
        const std::uint32_t gridRecord = grid.recNo();
        query()->setText(QString::fromUtf8("ÖDEM+DES"));
        child<QComboBox>("CBArztgruppen")->setCurrentIndex(1);
        start()->click();

        QVERIFY(m_form->isVisible());
        QCOMPARE(QApplication::focusWidget(), hitList());
        // The scan logic takes Windows-1252 bytes, hence utf8ToCp1252. Combo index 1 is passed on
        // as group 1.
        QCOMPARE(lines(), expectedList(m_run->folder->path(), *lexadon::utf8ToCp1252("ÖDEM+DES"), 1));
        QCOMPARE(lines().back(), kCompleted);
        QVERIFY(lines().size() > 1);
        QVERIFY(m_form->windowTitle().startsWith(QString::fromUtf8("Volltextsuche: \"ÖDEM+DES\"  -  Treffer: ")));
        // The scan reads scanTable, not the browsing table, so the grid stays on the record chosen
        // before the search.
        QCOMPARE(grid.recNo(), gridRecord);
        QVERIFY(!m_run->window->scanTable().active());
        // fullTextCancel is checked to be set after a scan that completed.
        QVERIFY(lexadon::fullTextCancel);
        QCOMPARE(lexadon::screenCursor(), Qt::ArrowCursor);
        QVERIFY(m_run->messages->entries.empty());
    }

    void escDuringAScanThenEscAgain() {
        query()->setText("QQQ");  // no hits: the scan would run through all records
        // Posted before the click, the Esc is handled only when the scan first lets events
        // through; the caption shows that this happened at entry 20.
        postEsc();
        start()->click();
        QCOMPARE(lines(), QStringList{kUserStop});
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Volltextsuche - Eintrag 20/104097  -  Treffer: 0"));
        QVERIFY(m_form->isVisible());
        // With no scan running, a second Esc closes the form but leaves the lookup window open.
        QTest::keyClick(hitList(), Qt::Key_Escape);
        QVERIFY(!m_form->isVisible());
        QVERIFY(m_run->window->isVisible());
    }

    void closingTheWindowDuringAScan() {
        query()->setText("QQQ");
        // The zero timer fires inside the scan. Closing the form stops the scan the same way Esc
        // does, and the scan table is released.
        QTimer::singleShot(0, m_form.get(), [this] { m_form->close(); });
        start()->click();
        QVERIFY(!m_form->isVisible());
        QCOMPARE(lines(), QStringList{kUserStop});
        QVERIFY(!m_run->window->scanTable().active());
        QVERIFY(m_run->window->isVisible());
    }

    // Closing the lookup window during a scan ends the program only after the scan.
    void closingTheProgramDuringAScanLetsItFinish() {
        query()->setText("QQQ");
        // Closing the lookup window mid-scan only records an end request; the scan runs to
        // completion and then releases its table.
        QTimer::singleShot(0, m_run->window.get(), [this] { m_run->window->close(); });
        start()->click();
        QVERIFY(app()->endRequested());
        QCOMPARE(lines(), QStringList{kCompleted});
        QVERIFY(!m_run->window->scanTable().active());
    }

    // The caption of the first search stays "Volltextsuche" until the 20th record.
    void captionKeptUntilTheTwentiethRecord() {
        query()->setText("QQQ");
        QString captionAtFirstTurn;
        // The zero timer samples the caption at the scan's first event turn, while contentsChanged
        // samples it when the list is first written.
        QTimer::singleShot(0, m_form.get(), [&] { captionAtFirstTurn = m_form->windowTitle(); });
        QString captionWhenShown;
        connect(hitList()->document(), &QTextDocument::contentsChanged, this, [&] {
            if (captionWhenShown.isEmpty())
                captionWhenShown = m_form->windowTitle();
        });
        start()->click();
        QCOMPARE(captionWhenShown, QStringLiteral("Volltextsuche"));
        QCOMPARE(captionAtFirstTurn, QStringLiteral("Volltextsuche - Eintrag 20/104097  -  Treffer: 0"));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Volltextsuche: \"QQQ\"  -  Treffer: 0"));
    }

    void secondStartDuringAScanIsIgnored() {
        query()->setText("HUSTEN");
        int clears = 0;
        connect(hitList()->document(), &QTextDocument::contentsChanged, this, [&] {
            if (hitList()->document()->isEmpty())
                ++clears;
        });
        // This click comes while the first scan runs. Had it been handled, the blank query would
        // have added a refusal box, or a second scan would have cleared the list a second time.
        QTimer::singleShot(0, m_form.get(), [this] {
            query()->setText(" ");  // would be refused, were the click not ignored
            start()->click();
            query()->setText("HUSTEN");
        });
        start()->click();
        QCOMPARE(clears, 1);
        QVERIFY(m_run->messages->entries.empty());
        QCOMPARE(lines(), expectedList(m_run->folder->path(), "HUSTEN", -1));
    }
};

int main(int argc, char** argv) {
    // The Application must exist before the test object, because the tests reach it through
    // Application::instance().
    lexadon::Application application(argc, argv);
    application.setTitle(QStringLiteral("Lexadon"));
    FullTextSearchTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FullTextSearchTest.moc"
