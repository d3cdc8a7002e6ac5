/*
 * Builds the fixed-size progress notice hidden, centres it on its screen's available area whenever
 * the program shows it, and lets ZeigeHinweis update caption, text and bar with an immediate
 * repaint.
 */
#include "TProgressHinweis.h"

#include <QScreen>
#include <QShowEvent>

#include "WindowIcon.h"
#include "ui_TProgressHinweis.h"

TProgressHinweis::TProgressHinweis(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ui(std::make_unique<Ui::TProgressHinweis>()) {
    m_ui->setupUi(this);
    setWindowIcon(lexadon::windowIcon());
    setFixedSize(232, 73);
    FormCreate();
}

TProgressHinweis::~TProgressHinweis() = default;

void TProgressHinweis::FormCreate() {
    hide();
}

void TProgressHinweis::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, such as restoring the window; only a
    // show the program asks for re-centres the notice.
    if (!event->spontaneous()) {
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    QWidget::showEvent(event);
}

void TProgressHinweis::ZeigeHinweis(const QString& caption, const QString& text, int position) {
    setWindowTitle(caption);
    m_ui->LDateiname->setText(text);
    m_ui->LDateiname->adjustSize();  // the label sizes itself to its text
    m_ui->ProgressBar->setValue(position);
    repaint();
}
