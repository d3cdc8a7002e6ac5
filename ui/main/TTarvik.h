#pragma once

#include <QMainWindow>

#include <cstdint>
#include <memory>

#include "Table.h"

class QLabel;
class QLineEdit;
class TProgressHinweis;

namespace Ui {
class TTarvik;
}

namespace lexadon {
class ThesaurusModel;
enum class LookupEdit;
}  // namespace lexadon

// The lookup window, the program's main window: the thesaurus in a read-only grid, sorted by the
// search key of the wording or by the ICD-10 code, the two incremental search edits, the
// full-text search controls, the chapter line in the status bar and the menu. Closing it ends
// the program.
//
// It owns the two table objects on ICD10.DBF in the working directory: ICD10_DBF, whose active
// tag is the sort order and whose cursor is the grid's current row, and ICD10_DBFVT, which only
// the full-text scan uses so that a scan never moves the grid.
//
// Handlers carry the names of the control and event they serve. Key-press handlers receive the
// typed character as one Windows-1252 byte and swallow it by setting it to 0; key-down handlers
// receive the virtual-key code (see InputTranslation.h) the same way. One event filter turns Qt's
// key, focus and wheel events into these calls. A handler does not catch what the table engine
// raises: the error goes to the application's default error report, the handler stops there and
// the program goes on.
class TTarvik : public QMainWindow {
    Q_OBJECT
public:
    explicit TTarvik(QWidget* parent = nullptr);
    ~TTarvik() override;
    TTarvik(const TTarvik&) = delete;
    TTarvik& operator=(const TTarvik&) = delete;

    // The progress notice the reorganisation shows; created by the program main after this
    // window, and living as long.
    void setProgressHinweis(TProgressHinweis* notice) { m_progressHinweis = notice; }

    lexadon::Table& browsingTable() { return ICD10_DBF; }
    lexadon::Table& scanTable() { return ICD10_DBFVT; }

    // Going from hidden to shown runs FormShow first, before the window is on the screen, so
    // that whatever FormShow shows (the progress notice, the About box) comes first.
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Start-up and shutdown.
    void FormShow();
    void MBeendenClick();
    void MInfoClick();

    // The two sort orders.
    void MDiagnoseClick();
    void MICD10Click();
    void ESuchtextEnter();
    void ESuchICDEnter();
    void switchOrder(bool diagnosis);

    // Keys, wheel and the chapter line.
    void ETextKeyDown(QObject* sender, std::uint16_t& key, Qt::KeyboardModifiers shift);
    void ESuchtextKeyPress(char& key);
    void ESuchICDKeyPress(char& key);
    void lookupKeyPress(lexadon::LookupEdit edit, QLineEdit& lineEdit, char& key);
    void ESuchVolltextKeyPress(char& key);
    void DBGrid_ICD10KeyPress(char& key);
    void DBGrid_ICD10KeyUp(std::uint16_t& key, Qt::KeyboardModifiers shift);
    // The wheel message's parameter word: the wheel delta in the upper 16 bits, the mouse
    // buttons and Shift/Ctrl in the lower; set to 0 when handled.
    void MouseWheelHandler(std::int32_t& wheelParam);
    void ChapterIndicator();

    // The detail report, the full-text search and the help menu.
    void DBGrid_ICD10CellClick(int column);
    void BVolltextsucheClick();
    void MInhaltClick();

    // The data reorganisation.
    void MDatenreorganisierenClick();
    void Datenreorganisieren();

    bool routeKeyPress(QObject* watched, QKeyEvent& event);
    bool belongsHere(const QObject* object) const;

    std::unique_ptr<Ui::TTarvik> m_ui;
    lexadon::Table ICD10_DBF;
    lexadon::Table ICD10_DBFVT;
    lexadon::ThesaurusModel* ICD10_DATASOURCE = nullptr;
    QLabel* m_chapterPanel = nullptr;  // the status bar's one panel
    TProgressHinweis* m_progressHinweis = nullptr;

    QWidget* m_lastFocus = nullptr;  // the control that had the focus last, for the enter handlers
    bool m_inFormShow = false;
    bool m_placed = false;  // centred on the screen at the first showing
    bool m_resendingKey = false;
};
