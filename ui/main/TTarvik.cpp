#include "TTarvik.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <string>

#include "Application.h"
#include "CapitalsValidator.h"
#include "ChapterIndicator.h"
#include "Cp1252.h"
#include "DetailReport.h"
#include "HelpContexts.h"
#include "HelpRequests.h"
#include "HhFuncs.h"
#include "InputTranslation.h"
#include "LookupKeys.h"
#include "LookupSteps.h"
#include "MessageBoxes.h"
#include "Ownfunc.h"
#include "QtText.h"
#include "Reorganisation.h"
#include "ScreenCursor.h"
#include "TAboutBox.h"
#include "TFormVTSuche.h"
#include "THookHelpSystem.h"
#include "TProgressHinweis.h"
#include "ThesaurusModel.h"
#include "WindowIcon.h"
#include "ui_TTarvik.h"

using lexadon::Field;

namespace {

// The newest help hook, made by FormShow. Earlier hooks stay alive, no longer called.
lexadon::THookHelpSystem* helpHook = nullptr;

constexpr char kFatalDatabaseError[] = "Schwerwiegender Datenbankfehler aufgetreten. Bitte Programm neu installieren.";
constexpr int kPageSteps = 16;  // a page key moves by 16 single records, whatever the grid shows

constexpr std::uint16_t kVkPageUp = 33;
constexpr std::uint16_t kVkPageDown = 34;
constexpr std::uint16_t kVkUp = 38;
constexpr std::uint16_t kVkDown = 40;
constexpr char kEsc = 27;
constexpr char kEnter = 13;

// The process's current directory as a full path, asked for anew at each use.
std::string workingDirectory() {
    return QFile::encodeName(QDir::currentPath()).toStdString();
}

// The items of the drop-down list are 13 pixels high.
class ListItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 13};
    }
};

// A search edit's text as Windows-1252, one byte per character so that positions carry over.
// Typing puts nothing else in; a character pasted from outside the code page reads as "?".
std::string editText(const QLineEdit& edit) {
    std::string text;
    for (QChar ch : edit.text())
        text += lexadon::cp1252FromCodePoint(ch.unicode()).value_or('?');
    return text;
}

// The application's error report around a handler that is not called from an event; under a
// QApplication that is not ours (a test of another window) the error passes on.
template <typename Handler>
void reportingErrors(Handler&& handler) {
    if (lexadon::Application* app = lexadon::Application::instance())
        app->runReporting(handler);
    else
        handler();
}

bool endRequested() {
    const lexadon::Application* app = lexadon::Application::instance();
    return app && app->endRequested();
}

}  // namespace

TTarvik::TTarvik(QWidget* parent) : QMainWindow(parent), m_ui(std::make_unique<Ui::TTarvik>()) {
    m_ui->setupUi(this);
    setWindowIcon(lexadon::windowIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    ICD10_DBF.setTableName(std::string(lexadon::kTableName));
    ICD10_DBFVT.setTableName(std::string(lexadon::kTableName));
    ICD10_DATASOURCE = new lexadon::ThesaurusModel(ICD10_DBF, this);
    ICD10_DATASOURCE->setObjectName(QStringLiteral("ICD10_DATASOURCE"));
    m_ui->DBGrid_ICD10->setThesaurusModel(ICD10_DATASOURCE);

    for (QLineEdit* edit : {m_ui->ESuchtext, m_ui->ESuchICD, m_ui->ESuchVolltext})
        edit->setValidator(new lexadon::CapitalsValidator(edit));
    // The labels size themselves to their text.
    for (QLabel* label : {m_ui->LSuche, m_ui->Label1, m_ui->Label2})
        label->adjustSize();
    // The group boxes' titles sit on their frames, the frames' tops at the boxes' tops.
    for (QGroupBox* box : {m_ui->GroupBox1, m_ui->GroupBox2})
        box->setStyleSheet(
            QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 0px; margin-top: 6px; }"
                           "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 7px; "
                           "padding: 0 1px; }"));
    m_ui->CBArztgruppen->setItemDelegate(new ListItemDelegate(m_ui->CBArztgruppen));
    m_ui->CBArztgruppen->setCurrentIndex(-1);

    // Named separators, so that every menu entry can be found by its name.
    m_ui->MDatei->insertSeparator(m_ui->MBeenden)->setObjectName(QStringLiteral("N1"));
    m_ui->MHilfe->insertSeparator(m_ui->MInfo)->setObjectName(QStringLiteral("N2"));
    for (QAction* separator : {m_ui->MDatei->actions().at(1), m_ui->MHilfe->actions().at(1)})
        separator->setProperty("helpContext", 0);
    // The menu title carries a check flag that nothing reads.
    m_ui->MZugriffueber->menuAction()->setCheckable(true);
    m_ui->MZugriffueber->menuAction()->setChecked(true);
    for (QMenu* menu : {m_ui->MDatei, m_ui->MZugriffueber, m_ui->MHilfe})
        menu->menuAction()->setProperty("helpContext", 0);

    // The status bar's one panel spans the bar, its text centred; the bar takes no input.
    m_chapterPanel = new QLabel(m_ui->SBICD10_Title);
    m_chapterPanel->setObjectName(QStringLiteral("SBICD10_TitlePanel"));
    m_chapterPanel->setAlignment(Qt::AlignCenter);
    m_chapterPanel->setFrameShape(QFrame::Panel);
    m_chapterPanel->setFrameShadow(QFrame::Sunken);
    m_ui->SBICD10_Title->addWidget(m_chapterPanel, 1);
    m_ui->SBICD10_Title->setFixedHeight(19);
    QPalette barPalette = m_ui->SBICD10_Title->palette();
    barPalette.setColor(QPalette::Disabled, QPalette::WindowText,
                        barPalette.color(QPalette::Active, QPalette::WindowText));
    m_ui->SBICD10_Title->setPalette(barPalette);

    // The client area below the menu bar is 557 x 661, status bar included; the border is fixed.
    m_ui->centralwidget->setFixedSize(557, 661 - 19);
    setFixedSize(557, menuBar()->sizeHint().height() + 661);

    // Handlers bound to signals report their errors themselves, so that an error never unwinds
    // through the menu's or the button's own code.
    auto bind = [this](void (TTarvik::*handler)()) {
        return [this, handler] { reportingErrors([&] { (this->*handler)(); }); };
    };
    connect(m_ui->MDatenreorganisieren, &QAction::triggered, this, bind(&TTarvik::MDatenreorganisierenClick));
    connect(m_ui->MBeenden, &QAction::triggered, this, bind(&TTarvik::MBeendenClick));
    connect(m_ui->MDiagnose, &QAction::triggered, this, bind(&TTarvik::MDiagnoseClick));
    connect(m_ui->MICD10, &QAction::triggered, this, bind(&TTarvik::MICD10Click));
    connect(m_ui->MInhalt, &QAction::triggered, this, bind(&TTarvik::MInhaltClick));
    connect(m_ui->MInfo, &QAction::triggered, this, bind(&TTarvik::MInfoClick));
    connect(m_ui->BVolltextsuche, &QPushButton::clicked, this, bind(&TTarvik::BVolltextsucheClick));
    connect(m_ui->DBGrid_ICD10, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            reportingErrors([&] { DBGrid_ICD10CellClick(index.column()); });
    });

    // The help units report through the program's message boxes.
    lexadon::setHelpErrorBox([](const QString& caption, const QString& text) {
        lexadon::MessageBoxes::current().show(lexadon::MessageIcon::Warning, caption, text);
    });

    // The control that has the focus when the window first becomes active.
    m_ui->ESuchtext->setFocus();
    // Keys, focus changes and every wheel event in the window come through eventFilter().
    qApp->installEventFilter(this);
}

TTarvik::~TTarvik() {
    qApp->removeEventFilter(this);
    // The grid and its model go before the table they show.
    m_ui->DBGrid_ICD10->setModel(nullptr);
    delete ICD10_DATASOURCE;
    ICD10_DATASOURCE = nullptr;
}

// ---- Start-up and shutdown ----------------------------------------------------------------

void TTarvik::setVisible(bool visible) {
    if (!visible || isVisible()) {
        QMainWindow::setVisible(visible);
        return;
    }
    // Shown again from inside FormShow (the reorganisation at start-up does so): the outer call
    // shows the window once FormShow is through.
    if (m_inFormShow)
        return;
    if (!m_placed) {
        m_placed = true;
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    {
        m_inFormShow = true;
        const struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{m_inFormShow};
        reportingErrors([this] { FormShow(); });
    }
    // A program that is ending does not put its window on the screen again.
    if (endRequested())
        return;
    QMainWindow::setVisible(true);
    activateWindow();
}

void TTarvik::FormShow() {
    lexadon::LookupKeys& keys = lexadon::lookupKeys();
    keys.current.clear();
    keys.previous.clear();
    lexadon::Session::instance().setNetFileDir(workingDirectory());
    lexadon::Session::instance().setPrivateDir(workingDirectory());
    ICD10_DBF.setDatabaseName(workingDirectory());
    ICD10_DBFVT.setDatabaseName(workingDirectory());
    if (QFileInfo::exists(QStringLiteral("ICD10.MDX")) && QFileInfo::exists(QStringLiteral("ICD10.DBF"))) {
        ICD10_DBF.open();
        ICD10_DBF.setIndexName(std::string(lexadon::kTagDiagnosis));
    } else {
        Datenreorganisieren();
    }
    // At the root the directory already ends in "/", and the path keeps both slashes.
    helpHook = lexadon::THookHelpSystem::Create(workingDirectory() + "/ICD10.CHM", "", 0);
    MInfoClick();
}

void TTarvik::MBeendenClick() {
    close();
}

void TTarvik::closeEvent(QCloseEvent* event) {
    event->accept();
    QMainWindow::closeEvent(event);
    // Closing the main window ends the program; nothing is asked and nothing saved.
    if (lexadon::Application* app = lexadon::Application::instance())
        app->requestEnd();
}

void TTarvik::MInfoClick() {
    // A fresh box for every request, freed once it is closed.
    TAboutBox box;
    if (lexadon::Application* app = lexadon::Application::instance())
        app->execModal(box);
    else
        box.exec();
}

// ---- Sort orders ----------------------------------------------------------------------------

void TTarvik::MDiagnoseClick() {
    switchOrder(true);
}

void TTarvik::MICD10Click() {
    switchOrder(false);
}

void TTarvik::ESuchtextEnter() {
    MDiagnoseClick();
}

void TTarvik::ESuchICDEnter() {
    MICD10Click();
}

// Runs in full every time, also when the order asked for is active already: the table is opened
// shared again and the cursor goes back to the start of the order.
void TTarvik::switchOrder(bool diagnosis) {
    if (diagnosis) {
        m_ui->MICD10->setChecked(false);
        m_ui->MDiagnose->setChecked(true);
    } else {
        m_ui->MICD10->setChecked(true);
        m_ui->MDiagnose->setChecked(false);
    }
    // Reopened shared on the order's tag; the diagnosis order starts at the first key not less
    // than "1", which skips the keys made of punctuation, the code order at its first record.
    lexadon::LookupSteps(ICD10_DBF, lexadon::lookupKeys(), nullptr)
        .switchOrder(diagnosis ? lexadon::LookupEdit::Diagnosis : lexadon::LookupEdit::Code);

    (diagnosis ? m_ui->ESuchICD : m_ui->ESuchtext)->clear();
    ChapterIndicator();
}

// ---- Keys, wheel and chapter line -----------------------------------------------------------

void TTarvik::ETextKeyDown(QObject*, std::uint16_t& key, Qt::KeyboardModifiers) {
    // Shift, Ctrl and Alt are not looked at: Shift+Down moves like Down.
    switch (key) {
        case kVkDown:
            ICD10_DBF.next();
            key = 0;
            break;
        case kVkPageDown:
            for (int i = 0; i < kPageSteps; ++i)
                ICD10_DBF.next();
            key = 0;
            break;
        case kVkUp:
            ICD10_DBF.prior();
            key = 0;
            break;
        case kVkPageUp:
            for (int i = 0; i < kPageSteps; ++i)
                ICD10_DBF.prior();
            key = 0;
            break;
        default:
            break;
    }
    ChapterIndicator();
}

void TTarvik::ESuchtextKeyPress(char& key) {
    lookupKeyPress(lexadon::LookupEdit::Diagnosis, *m_ui->ESuchtext, key);
}

void TTarvik::ESuchICDKeyPress(char& key) {
    lookupKeyPress(lexadon::LookupEdit::Code, *m_ui->ESuchICD, key);
}

// The incremental lookup of a search edit. The edit's text is set where the lookup changes it
// (emptied, or a code rebuilt with its point) before a refusal is shown; a character that is not
// swallowed the edit then inserts itself. The chapter line is refreshed last, whatever the key.
void TTarvik::lookupKeyPress(lexadon::LookupEdit edit, QLineEdit& lineEdit, char& key) {
    lexadon::LookupEditState state;
    state.text = editText(lineEdit);
    state.caret = static_cast<std::size_t>(lineEdit.cursorPosition());
    state.selStart =
        static_cast<std::size_t>(lineEdit.hasSelectedText() ? lineEdit.selectionStart() : lineEdit.cursorPosition());
    state.selLength = static_cast<std::size_t>(lineEdit.selectionLength());
    const std::string before = state.text;
    auto showState = [&] {
        if (state.text == before)
            return;
        lineEdit.setText(lexadon::toQt(state.text));
        lineEdit.setCursorPosition(static_cast<int>(state.caret));
    };

    lexadon::LookupSteps steps(ICD10_DBF, lexadon::lookupKeys(), [&](const std::string& message) {
        showState();
        lexadon::showErrorMessage(lexadon::toQt(message));
    });
    const lexadon::LookupKeyResult result = steps.keyPress(edit, state, key);
    if (result.textChanged)
        showState();
    if (result.swallowed)
        key = 0;
    if (result.closeWindow)
        MBeendenClick();
    ChapterIndicator();
}

void TTarvik::ESuchVolltextKeyPress(char& key) {
    // Enter does not start the search; only the button does.
    if (key == kEsc)
        MBeendenClick();
}

void TTarvik::DBGrid_ICD10KeyPress(char& key) {
    if (key == kEsc)
        MBeendenClick();
    else if (key == kEnter)
        DBGrid_ICD10CellClick(-1);
}

void TTarvik::DBGrid_ICD10KeyUp(std::uint16_t&, Qt::KeyboardModifiers) {
    ChapterIndicator();
}

// Every wheel event in the window comes here instead of to the control under the mouse or with
// the focus: one record per event, whatever the size of the turn, and no control scrolls by
// itself.
void TTarvik::MouseWheelHandler(std::int32_t& wheelParam) {
    if (wheelParam < 0)
        ICD10_DBF.next();
    else if (wheelParam > 0)
        ICD10_DBF.prior();
    ChapterIndicator();
    wheelParam = 0;
}

void TTarvik::ChapterIndicator() {
    m_chapterPanel->setText(lexadon::toQt(lexadon::chapterLine(ICD10_DBF.fieldView(Field::IcdKode))));
}

// ---- Detail report, full-text search, help --------------------------------------------------

// `column` is the clicked column, -1 for Enter; it is not used. The report only reads the
// current row: the cursor stays and nothing is written.
void TTarvik::DBGrid_ICD10CellClick(int) {
    lexadon::showInformationMessage(lexadon::toQt(lexadon::buildDetailReport(lexadon::detailFields(ICD10_DBF))));
}

void TTarvik::BVolltextsucheClick() {
    // The scan lets the message loop run, so the button can be pressed again while it works; such
    // a start would run a second scan on ICD10_DBFVT inside the first, and is ignored.
    if (!FormVTSuche || FormVTSuche->scanRunning())
        return;
    if (lexadon::IsBlank(lexadon::fromQt(m_ui->ESuchVolltext->text()).value_or("?"))) {
        lexadon::showErrorMessage(QStringLiteral("Kein Suchtext angegeben!"));
        m_ui->ESuchVolltext->setFocus(Qt::OtherFocusReason);
        return;
    }
    FormVTSuche->setLookup(m_ui->ESuchVolltext, m_ui->CBArztgruppen, &ICD10_DBFVT);
    FormVTSuche->show();
    FormVTSuche->raise();
    FormVTSuche->activateWindow();
    FormVTSuche->setFocus(Qt::ActiveWindowFocusReason);  // the hit list, so that Esc reaches it
    FormVTSuche->repaint();
    FormVTSuche->Suche();
}

void TTarvik::MInhaltClick() {
    lexadon::applicationHelpContext(HC_UEBERSICHT);
}

// ---- Data reorganisation --------------------------------------------------------------------

void TTarvik::MDatenreorganisierenClick() {
    hide();
    Datenreorganisieren();
}

// Rewrites the search key of every record and rebuilds ICD10.MDX under the progress notice. A
// missing table or any failure on the way is fatal: one fixed message, and the program ends.
// Otherwise the window is shown again, which runs FormShow when it was hidden.
void TTarvik::Datenreorganisieren() {
    if (!QFileInfo::exists(QStringLiteral("ICD10.DBF"))) {
        lexadon::setScreenCursor(Qt::ArrowCursor);
        lexadon::showErrorMessage(QString::fromUtf8(kFatalDatabaseError));
        MBeendenClick();
        return;
    }
    try {
        lexadon::setScreenCursor(Qt::WaitCursor);
        if (m_progressHinweis)
            m_progressHinweis->show();
        lexadon::ReorganisationHooks hooks;
        hooks.showNotice = [this](std::string_view caption, std::string_view text, int position) {
            if (m_progressHinweis)
                m_progressHinweis->ZeigeHinweis(lexadon::toQt(caption), lexadon::toQt(text), position);
        };
        hooks.processMessages = [] { QCoreApplication::processEvents(); };
        lexadon::reorganiseThesaurus(ICD10_DBF, hooks);
        ICD10_DBF.close();
        if (m_progressHinweis)
            m_progressHinweis->hide();
        lexadon::setScreenCursor(Qt::ArrowCursor);
    } catch (...) {
        // What failed is not shown; records already posted keep their new keys.
        lexadon::setScreenCursor(Qt::ArrowCursor);
        if (m_progressHinweis)
            m_progressHinweis->hide();
        lexadon::showErrorMessage(QString::fromUtf8(kFatalDatabaseError));
        MBeendenClick();
    }
    if (endRequested())
        return;
    show();
    raise();
    activateWindow();
}

// ---- Event routing --------------------------------------------------------------------------

bool TTarvik::belongsHere(const QObject* object) const {
    for (const QObject* o = object; o; o = o->parent()) {
        if (o == this)
            return true;
        // An open menu keeps the wheel to itself.
        if (qobject_cast<const QMenu*>(o))
            return false;
    }
    return false;
}

bool TTarvik::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Wheel:
            if (belongsHere(watched)) {
                std::int32_t wheelParam = lexadon::wheelParameter(*static_cast<QWheelEvent*>(event));
                MouseWheelHandler(wheelParam);
                return true;
            }
            break;
        case QEvent::KeyPress:
            if (!m_resendingKey)
                return routeKeyPress(watched, *static_cast<QKeyEvent*>(event));
            break;
        case QEvent::KeyRelease:
            if (watched == m_ui->DBGrid_ICD10 && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
                std::uint16_t key = lexadon::virtualKeyCode(*static_cast<QKeyEvent*>(event));
                DBGrid_ICD10KeyUp(key, static_cast<QKeyEvent*>(event)->modifiers());
            }
            break;
        case QEvent::Shortcut:
            // A group box's accelerator (Alt+K, Alt+V) selects the box's first control every time;
            // Qt's own would return to whichever child of the box had the focus last.
            if (watched == m_ui->GroupBox1 || watched == m_ui->GroupBox2) {
                (watched == m_ui->GroupBox1 ? m_ui->ESuchtext : m_ui->ESuchVolltext)->setFocus(Qt::ShortcutFocusReason);
                return true;
            }
            break;
        case QEvent::FocusIn: {
            // The enter handlers run when the focus moves from another control of this window
            // into a search edit, and at the first activation; not when the window gets the focus
            // back from a message box, a menu or another window.
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == this && widget != m_lastFocus) {
                m_lastFocus = widget;
                if (widget == m_ui->ESuchtext)
                    ESuchtextEnter();
                else if (widget == m_ui->ESuchICD)
                    ESuchICDEnter();
            }
            break;
        }
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Key-down first (search edits only), then key-press for a key that types a character. Returns
// true when the key is swallowed.
bool TTarvik::routeKeyPress(QObject* watched, QKeyEvent& event) {
    using Handler = void (TTarvik::*)(char&);
    Handler keyPress = nullptr;
    if (watched == m_ui->ESuchtext || watched == m_ui->ESuchICD) {
        const std::uint16_t code = lexadon::virtualKeyCode(event);
        std::uint16_t key = code;
        ETextKeyDown(watched, key, event.modifiers());
        if (key == 0)
            return true;
        keyPress = watched == m_ui->ESuchtext ? &TTarvik::ESuchtextKeyPress : &TTarvik::ESuchICDKeyPress;
    } else if (watched == m_ui->ESuchVolltext) {
        keyPress = &TTarvik::ESuchVolltextKeyPress;
    } else if (watched == m_ui->DBGrid_ICD10) {
        keyPress = &TTarvik::DBGrid_ICD10KeyPress;
    } else {
        return false;
    }

    const std::optional<char> typed = lexadon::typedCharacter(event);
    if (!typed) {
        // A search edit holds Windows-1252 text only: a character outside it is swallowed
        // without a seek.
        const bool searchEdit = watched == m_ui->ESuchtext || watched == m_ui->ESuchICD;
        return searchEdit && !event.text().isEmpty() && event.text().front().unicode() >= 0x20 &&
               event.text().front().unicode() != 0x7F;
    }
    char key = *typed;
    (this->*keyPress)(key);
    if (key == 0)
        return true;
    if (key != *typed) {
        // The handler typed another character in its place.
        QKeyEvent replacement(QEvent::KeyPress, event.key(), event.modifiers(), lexadon::toQt(std::string(1, key)),
                              event.isAutoRepeat(), event.count());
        m_resendingKey = true;
        QCoreApplication::sendEvent(watched, &replacement);
        m_resendingKey = false;
        return true;
    }
    return false;
}
