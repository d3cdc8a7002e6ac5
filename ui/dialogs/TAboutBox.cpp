#include "TAboutBox.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QShowEvent>

#include "WindowIcon.h"
#include "ui_TAboutBox.h"

namespace {

// The product picture: a standing thesaurus volume with a red cross on its cover, on a
// transparent ground.
QPixmap productPicture(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF book(8, 6, size.width() - 16, size.height() - 12);

    // Pages seen from the side, then the cover.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0xF4, 0xF1, 0xE6));
    p.drawRoundedRect(book.adjusted(6, 4, 4, 2), 3, 3);
    QLinearGradient cover(book.topLeft(), book.topRight());
    cover.setColorAt(0, QColor(0x10, 0x2A, 0x70));
    cover.setColorAt(1, QColor(0x28, 0x58, 0xB8));
    p.setBrush(cover);
    p.drawRoundedRect(book, 3, 3);
    // The spine.
    p.setBrush(QColor(0x0A, 0x1C, 0x50));
    p.drawRect(QRectF(book.left(), book.top(), 8, book.height()));

    // A white field with a red cross, and lines standing for the title.
    const QRectF field(book.left() + 16, book.top() + 20, book.width() - 24, book.width() - 24);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(field);
    p.setBrush(QColor(0xC0, 0x00, 0x00));
    const qreal bar = field.width() / 4;
    p.drawRect(QRectF(field.center().x() - bar / 2, field.top() + 4, bar, field.height() - 8));
    p.drawRect(QRectF(field.left() + 4, field.center().y() - bar / 2, field.width() - 8, bar));
    p.setBrush(QColor(0xE8, 0xC8, 0x50));
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(field.left(), field.bottom() + 18 + i * 10, field.width() - i * 8, 4));
    return pixmap;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_ui(std::make_unique<Ui::TAboutBox>()) {
    m_ui->setupUi(this);
    setWindowIcon(lexadon::windowIcon());
    setFixedSize(342, 293);
    m_ui->ProgramIcon->setPixmap(productPicture(m_ui->ProgramIcon->size()));
    // The labels size themselves to their text.
    for (QLabel* label : {m_ui->ProductName, m_ui->Version, m_ui->LRechte, m_ui->LName, m_ui->LTelefon, m_ui->LTelefax,
                          m_ui->LURL, m_ui->LStrasse, m_ui->LOrt})
        label->adjustSize();
    // The disclaimer was laid out to fit its line; where this system's font is wider it widens
    // to the line while there is room in the panel, and wraps beyond that.
    QLabel* disclaimer = m_ui->Label1;
    const int line = disclaimer->fontMetrics().horizontalAdvance(disclaimer->text()) + 2;
    const int width = std::clamp(line, disclaimer->width(), m_ui->Panel1->width() - disclaimer->x() - 8);
    disclaimer->resize(width, disclaimer->heightForWidth(width));
    m_ui->OKButton->setAutoDefault(true);
    connect(m_ui->OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
        FormShow();
    }
    QDialog::showEvent(event);
}

void TAboutBox::FormShow() {
    m_ui->Version->setText(QStringLiteral("Version 5.6"));
    m_ui->Version->adjustSize();
    m_ui->LTelefon->setText(QStringLiteral("Telefon: keine Angabe"));
    m_ui->LTelefon->adjustSize();
    m_ui->LTelefax->setText(QStringLiteral("Telefax: keine Angabe"));
    m_ui->LTelefax->adjustSize();
}

void TAboutBox::OKButtonClick() {
    done(Accepted);
}

void TAboutBox::reject() {
    OKButtonClick();
}
