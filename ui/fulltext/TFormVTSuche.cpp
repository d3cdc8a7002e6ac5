#include "TFormVTSuche.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

#include "FullTextScan.h"
#include "QtText.h"
#include "ScreenCursor.h"
#include "WindowIcon.h"
#include "ui_TFormVTSuche.h"

bool lexadon::fullTextCancel = false;
TFormVTSuche* FormVTSuche = nullptr;

using lexadon::fullTextCancel;

namespace {

constexpr int kHelpContext = 3000;
constexpr char kEscape = 27;

// Courier New at 8 points, or the closest fixed-pitch font this system has: first the faces drawn
// to its measures, then other Courier faces, then any monospaced one.
QFont hitListFont() {
    const QStringList installed = QFontDatabase::families();
    for (const char* family :
         {"Courier New", "Liberation Mono", "Cousine", "Nimbus Mono PS", "Courier", "DejaVu Sans Mono", "Noto Mono"}) {
        if (installed.contains(QLatin1String(family), Qt::CaseInsensitive)) {
            QFont font(QLatin1String(family), 8);
            font.setStyleHint(QFont::TypeWriter);
            return font;
        }
    }
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(8);
    return fixed;
}

// The edit's text as Windows-1252; characters the code page lacks (only pasted text can hold
// them) become '?', which no diagnosis text contains in their place.
std::string editText(const QLineEdit* edit) {
    std::string out;
    for (const QChar ch : edit->text())
        out += lexadon::fromQt(QString(ch)).value_or("?");
    return out;
}

// The hourglass for the screen while a scan runs, and the default cursor again however it ends.
class WaitCursor {
public:
    WaitCursor() { lexadon::setScreenCursor(Qt::WaitCursor); }
    ~WaitCursor() { lexadon::setScreenCursor(Qt::ArrowCursor); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Repaints the hit list at most every kPaintInterval milliseconds while a scan runs. The list
// receives its lines at once; only their painting waits, since repainting the list in every
// message turn that follows a hit would cost many times the scan itself.
class PaintThrottle {
public:
    static constexpr qint64 kPaintInterval = 40;

    explicit PaintThrottle(QWidget* list) : m_list(list) {
        m_list->setUpdatesEnabled(false);
        m_clock.start();
    }
    ~PaintThrottle() { m_list->setUpdatesEnabled(true); }
    PaintThrottle(const PaintThrottle&) = delete;
    PaintThrottle& operator=(const PaintThrottle&) = delete;

    // One turn of the message loop, with the list painted when its time has come.
    void processMessages() {
        if (m_clock.elapsed() < kPaintInterval) {
            QCoreApplication::processEvents();
            return;
        }
        m_list->setUpdatesEnabled(true);
        QCoreApplication::processEvents();
        m_list->setUpdatesEnabled(false);
        m_clock.restart();
    }

private:
    QWidget* m_list;
    QElapsedTimer m_clock;
};

// Collects the hit lines of a scan between two message turns and hands them to the list in one
// insertion: nothing can look at the list in between, and one insertion lays out far faster
// than one per line.
class HitListBuffer {
public:
    explicit HitListBuffer(QPlainTextEdit* list) : m_list(list) {}
    ~HitListBuffer() { flush(); }
    HitListBuffer(const HitListBuffer&) = delete;
    HitListBuffer& operator=(const HitListBuffer&) = delete;

    void clear() {
        m_pending.clear();
        m_list->clear();
    }
    void append(std::string_view line) {
        if (!m_pending.isEmpty())
            m_pending += QLatin1Char('\n');
        m_pending += lexadon::toQt(line);
    }
    void flush() {
        if (m_pending.isEmpty())
            return;
        m_list->appendPlainText(m_pending);
        m_pending.clear();
    }

private:
    QPlainTextEdit* m_list;
    QString m_pending;
};

}  // namespace

TFormVTSuche::TFormVTSuche(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::TFormVTSuche>()) {
    m_ui->setupUi(this);
    setFixedSize(577, 611);
    setWindowIcon(lexadon::windowIcon());
    setProperty("helpContext", kHelpContext);
    m_ui->MemoVTErgebnis->setProperty("helpContext", 0);
    m_ui->MemoVTErgebnis->setFont(hitListFont());
    m_ui->MemoVTErgebnis->installEventFilter(this);
    setFocusProxy(m_ui->MemoVTErgebnis);
    if (!FormVTSuche)
        FormVTSuche = this;
}

TFormVTSuche::~TFormVTSuche() {
    if (FormVTSuche == this)
        FormVTSuche = nullptr;
}

void TFormVTSuche::setLookup(QLineEdit* query, QComboBox* groups, lexadon::Table* table) {
    m_query = query;
    m_groups = groups;
    m_table = table;
}

void TFormVTSuche::Suche() {
    // A start from the lookup window while the message loop runs inside a scan would scan the
    // same table object a second time within the first; it is ignored.
    if (m_scanning || !m_query || !m_groups || !m_table)
        return;
    m_scanning = true;
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{m_scanning};
    WaitCursor cursor;
    QPlainTextEdit* memo = m_ui->MemoVTErgebnis;
    PaintThrottle painting(memo);
    HitListBuffer list(memo);  // destroyed first: the last lines go in before painting resumes

    lexadon::FullTextScan::Hooks hooks;
    hooks.readQuery = [this] { return editText(m_query); };
    hooks.clearList = [&list] { list.clear(); };
    hooks.appendLine = [&list](std::string_view line) { list.append(line); };
    hooks.setCaption = [this](std::string_view caption) { setWindowTitle(lexadon::toQt(caption)); };
    hooks.processMessages = [&] {
        list.flush();
        painting.processMessages();
    };
    lexadon::FullTextScan scan(*m_table, fullTextCancel, std::move(hooks));
    scan.run(m_groups->currentIndex());
}

void TFormVTSuche::MemoVTErgebnisKeyPress(char& key) {
    if (key == kEscape) {
        if (!fullTextCancel)
            fullTextCancel = true;
        else
            hide();
    }
    key = 0;
}

void TFormVTSuche::FormClose() {
    fullTextCancel = true;
}

bool TFormVTSuche::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->MemoVTErgebnis && event->type() == QEvent::KeyPress) {
        // A key that types a character (Esc, Enter and control combinations included); cursor and
        // function keys type none and keep scrolling the list.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) {
            char key = lexadon::fromQt(text.left(1)).value_or(std::string(1, '?')).front();
            MemoVTErgebnisKeyPress(key);
            return key == 0;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFormVTSuche::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);  // accepted: the window is hidden, not destroyed
}

void TFormVTSuche::showEvent(QShowEvent* event) {
    if (!m_placed) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        m_placed = true;
    }
    QWidget::showEvent(event);
}
