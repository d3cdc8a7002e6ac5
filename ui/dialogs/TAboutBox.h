#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAboutBox;
}

// The About box: product name, version, the maker's lines and a disclaimer. Modal, centred,
// above every other window, without title-bar buttons. OK, Enter and Esc close it; nothing else
// does. Each request shows a fresh box.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    // Esc closes the box the same way as OK.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void OKButtonClick();

    std::unique_ptr<Ui::TAboutBox> m_ui;
};
