#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TProgressHinweis;
}

// The small notice a long run shows: a caption, one line of text and a bar from 0 to 100. It has
// no title-bar buttons, is not modal, and is hidden except while a reorganisation runs.
class TProgressHinweis : public QWidget {
    Q_OBJECT
public:
    explicit TProgressHinweis(QWidget* parent = nullptr);
    ~TProgressHinweis() override;

    // Sets caption, text and bar position and repaints the notice at once, without waiting for
    // the message loop. Neither shows nor hides the window.
    void ZeigeHinweis(const QString& caption, const QString& text, int position);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();

    std::unique_ptr<Ui::TProgressHinweis> m_ui;
};
