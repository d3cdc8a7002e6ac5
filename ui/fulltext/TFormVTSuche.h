#pragma once

#include <QWidget>

#include <memory>

class QComboBox;
class QLineEdit;

namespace Ui {
class TFormVTSuche;
}

namespace lexadon {
class Table;

// The cancel flag of the full-text scan, shared by the scan and the window's two handlers: false
// while a scan runs and has not been told to stop, true after every scan. The scan tests it
// before every record; Esc in the hit list and closing the window set it.
extern bool fullTextCancel;

}  // namespace lexadon

// The full-text search window: one fixed-size window whose only control, the hit list
// MemoVTErgebnis, shows the hits of the last scan in a fixed-pitch font. The scan itself runs in
// Suche, inside the lookup window's button handler, and lets the message loop run every 20
// records so that Esc and closing the window can stop it.
class TFormVTSuche : public QWidget {
    Q_OBJECT

public:
    explicit TFormVTSuche(QWidget* parent = nullptr);
    ~TFormVTSuche() override;
    TFormVTSuche(const TFormVTSuche&) = delete;
    TFormVTSuche& operator=(const TFormVTSuche&) = delete;

    // What a scan reads: the lookup window's query edit and group list, and its scan table object
    // (which never has an index tag). Not owned; they outlive this window.
    void setLookup(QLineEdit* query, QComboBox* groups, lexadon::Table* table);

    // Runs one scan over the table and returns when it has ended. Does nothing while a scan runs
    // or before setLookup. Errors of the table engine pass to the caller.
    void Suche();
    bool scanRunning() const { return m_scanning; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void MemoVTErgebnisKeyPress(char& key);
    void FormClose();

    std::unique_ptr<Ui::TFormVTSuche> m_ui;
    QLineEdit* m_query = nullptr;
    QComboBox* m_groups = nullptr;
    lexadon::Table* m_table = nullptr;
    bool m_scanning = false;
    bool m_placed = false;
};

// The one instance, created hidden at start; set by its constructor.
extern TFormVTSuche* FormVTSuche;
