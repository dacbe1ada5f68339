#include "frmAbout.h"

#include "ArtLabel.h"
#include "Artwork.h"
#include "ClickLabel.h"
#include "Looks.h"
#include "Version.h"
#include "modWindows.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using Looks::Px;

namespace {
const QString RussianTitle = QStringLiteral("Ворлен Тиск");
const QString Address = QStringLiteral("vorlen-tisk@example.org");

// The window's outline, in pixels.
QPolygon Outline() {
    return QPolygon({QPoint(0, 0), QPoint(111, 235), QPoint(283, 235), QPoint(393, 0)});
}

QLabel* MakeLabel(QLabel* l, int x, int y, int w, int h, qreal pt, bool bold, QColor fg,
                  QColor bg) {
    l->setAlignment(Qt::AlignCenter);
    l->setFont(Looks::WindowFont(pt, bold));
    Looks::PlaceFitting(l, QRect(Px(x), Px(y), Px(w), Px(h)), {l->text()}, Qt::AlignCenter);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, fg);
    if (bg.alpha() > 0) {
        pal.setColor(QPalette::Window, bg);
        l->setAutoFillBackground(true);
    }
    l->setPalette(pal);
    return l;
}

// The slanted close band: X + Y\2, with Y\2 the rounded Y halved towards 0.
int Slant(int X, int Y) {
    return X + Y / 2;
}
} // namespace

QString frmAbout::WebPage() {
    return QStringLiteral("https://vorlen.example.org/");
}

QString frmAbout::MailLink() {
    return QStringLiteral("mailto:") + Address + QStringLiteral("?subject=%22") + RussianTitle +
           QStringLiteral(" v%1.%2").arg(version::Major).arg(version::Minor) +
           QStringLiteral("%22");
}

bool frmAbout::StartsMove(int button, int X, int Y) {
    return button == 1 && Y < 600 && !(5580 < Slant(X, Y) && Slant(X, Y) < 5805);
}

bool frmAbout::ClosesOnRelease(int X, int Y) {
    return 180 <= Y && Y <= 495 && 5580 <= Slant(X, Y) && Slant(X, Y) <= 5805;
}

frmAbout::frmAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint),
      m_background(&Artwork::AboutBackground) {
    setWindowTitle(QString(24, u' ') + QStringLiteral("О программе \"") + RussianTitle +
                   QStringLiteral("\""));
    setFont(Looks::WindowFont());
    setFixedSize(Artwork::AboutWidth, Artwork::AboutHeight);
    setModal(true);
    if (modWindows::NeedsTransparentOutside())
        setAttribute(Qt::WA_TranslucentBackground);
    modWindows::SetWindowPolygon(this, Outline());

    lblTitleShadow =
        MakeLabel(new QLabel(this), 750, 870, 4455, 375, 15.75, true, Qt::red, Qt::transparent);
    lblTitle =
        MakeLabel(new QLabel(this), 720, 840, 4455, 375, 15.75, true, Qt::black, Qt::transparent);
    MakeLabel(new QLabel(QStringLiteral("Сайт программы:"), this), 1680, 1440, 2535, 240, 8.25,
              true, Qt::black, Qt::yellow);
    lblHTTP = new ClickLabel(WebPage(), this);
    MakeLabel(lblHTTP, 1223, 1680, 3465, 255, 9.75, true, Qt::white, QColor(192, 0, 0));
    MakeLabel(new QLabel(QStringLiteral("Письмо автору:"), this), 2040, 2160, 1815, 240, 8.25, true,
              Qt::black, Qt::cyan);
    lblCopyright = new ClickLabel(QStringLiteral("© Студия «Кривой конь»"), this);
    MakeLabel(lblCopyright, 1560, 2400, 2775, 255, 9.75, true, Qt::white, QColor(16, 63, 159));
    for (QLabel* link : {static_cast<QLabel*>(lblHTTP), static_cast<QLabel*>(lblCopyright)})
        link->setCursor(Qt::PointingHandCursor);
    imgOK = new ArtLabel(&Artwork::AboutOk, this);
    imgOK->setGeometry(Px(2250), Px(3000), Artwork::AboutOkWidth, Artwork::AboutOkHeight);
    imgOK->setAccessibleName(QStringLiteral("OK"));
    // By the keyboard: Tab goes round the two links and "OK", Space or
    // Enter acts on the one that has it, and "OK" has it first, so Return
    // closes the window as a dialog's default button does. Nothing shows
    // it; a screen reader says it.
    for (QWidget* w : {static_cast<QWidget*>(lblHTTP), static_cast<QWidget*>(lblCopyright),
                       static_cast<QWidget*>(imgOK)})
        w->setFocusPolicy(Qt::TabFocus);
    lblHTTP->setAccessibleName(QStringLiteral("Сайт программы: ") + lblHTTP->text());
    lblCopyright->setAccessibleName(QStringLiteral("Письмо автору: ") + lblCopyright->text());
    imgOK->setFocus();

    connect(lblHTTP, &ClickLabel::Clicked, this,
            [this] { modWindows::ShellOpen(lblHTTP->text()); });
    connect(lblCopyright, &ClickLabel::Clicked, this, [] { modWindows::ShellOpen(MailLink()); });
    connect(imgOK, &ArtLabel::Clicked, this, &QDialog::accept);

    SetTitle(QStringLiteral("Vorlen Tisk"));
    SetTitle(lblTitle->text() + QStringLiteral(" v%1.%2").arg(version::Major).arg(version::Minor));

    if (owner)
        Looks::CentreOn(this, *owner);
}

void frmAbout::SetTitle(const QString& text) {
    lblTitle->setText(text);
    lblTitleShadow->setText(text);
}

void frmAbout::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int button = event->button() == Qt::LeftButton ? 1 : 0;
    if (StartsMove(button, at.x() * Looks::TwipsPerPixel, at.y() * Looks::TwipsPerPixel))
        modWindows::BeginWindowMove(this, *event);
}

void frmAbout::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (ClosesOnRelease(at.x() * Looks::TwipsPerPixel, at.y() * Looks::TwipsPerPixel))
        reject();
}

void frmAbout::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (modWindows::NeedsTransparentOutside()) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), Qt::transparent);
        QPainterPath clip;
        clip.addPolygon(QPolygonF(Outline()));
        p.setClipPath(clip);
    }
    p.drawImage(QPoint(0, 0), m_background.At(0, devicePixelRatioF()));
}
