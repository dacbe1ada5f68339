#include "frmScores.h"

#include "Cp1251.h"
#include "FileErrorText.h"
#include "Looks.h"
#include "ScoresTable.h"
#include "Speaker.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QWindow>
#include <cerrno>

using Looks::Px;

const QString frmScores::SavedText = QStringLiteral("Имя сохранено. Кнопка OK закрывает окно");

namespace {
constexpr int RuleLeft = 360;
constexpr int RuleRight = 3360;
constexpr int UpperRule = 600;
constexpr int LowerRule = 2760;

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int w, int h,
                  Qt::Alignment align = Qt::AlignCenter, const QStringList& widest = {}) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(align | Qt::AlignVCenter);
    Looks::PlaceFitting(l, QRect(Px(x), Px(y), Px(w), Px(h)), QStringList(text) + widest, align);
    return l;
}

// The widest name a box is made to show whole: ten of the widest letter the
// file's code page has. Signs such as '‰' run wider still; a name of ten of
// them scrolls in its box rather than push into the score column.
QString WidestName(const QFont& font) {
    const QFontMetrics fm(font);
    QChar widest = u'W';
    for (int b = 0x20; b < 0x100; ++b) {
        const char byte = char(b);
        const QString c = QString::fromStdString(cp1251::ToUtf8(std::string_view(&byte, 1)));
        if (c[0].isLetter() && fm.horizontalAdvance(c) > fm.horizontalAdvance(widest))
            widest = c[0];
    }
    return QString(int(HighScores::NameBytes), widest);
}
} // namespace

frmScores::frmScores(ScoresOwner& owner)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_owner(owner),
      m_table(owner.ScoreFile()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("                               Чемпионы"));
    setFont(Looks::WindowFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Looks::FaceColour);
    setPalette(pal);
    setAutoFillBackground(true);
    // The size given for the window, 3735 x 3705 twips, is its client
    // area, not its outer size: OK ends at 3585 twips, 120 (8 pixels) above
    // its bottom, and no platform's title bar and borders take 8 pixels, so
    // an outer size of 3705 would cut the button off.
    setFixedSize(Px(3735), Px(3705));
    setModal(false);

    QLabel* placeHeader = MakeLabel(this, QStringLiteral("Место"), 360, 240, 495, 255);
    QLabel* nameHeader = MakeLabel(this, QStringLiteral("Имя"), 960, 240, 1815, 255);
    QLabel* scoreHeader = MakeLabel(this, QStringLiteral("Счёт"), 2880, 240, 495, 255);
    const QString widestName = WidestName(font()); // the boxes take the window's font
    for (int i = 0; i < HighScores::Rows; ++i) {
        lblPlace[std::size_t(i)] =
            MakeLabel(this, QString::number(i + 1), 360, 840 + 360 * i, 495, 255);
        auto* name = new QLineEdit(this);
        name->setMaxLength(int(HighScores::NameBytes));
        name->setAlignment(Qt::AlignCenter);
        Looks::PlaceFitting(name, QRect(Px(960), Px(825 + 360 * i), Px(1815), Px(285)),
                            {widestName}, Qt::AlignCenter);
        name->setEnabled(false);
        name->setAccessibleName(QStringLiteral("Имя, место %1").arg(i + 1));
        txtName[std::size_t(i)] = name;
        lblScore[std::size_t(i)] = MakeLabel(this, QString(), 2880, 840 + 360 * i, 495, 255,
                                             Qt::AlignCenter, {"-32768", "32767"});
    }
    QLabel* totalLabel =
        MakeLabel(this, QStringLiteral("Итого:"), 360, 2880, 615, 255, Qt::AlignLeft);
    lblScoreTotal =
        MakeLabel(this, QString(), 2880, 2880, 495, 255, Qt::AlignCenter, {"-163840", "163835"});

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setGeometry(Px(1200), Px(3240), Px(1455), Px(345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmScores::cmdOK_Click);
    m_waiting.setInterval(WaitingPoll);
    connect(&m_waiting, &QTimer::timeout, this, &frmScores::RecordWaiting);

    // For screen readers, after the button in the Tab order: the same
    // cells by row and column, the total the last row.
    tblScores = new ScoresTable(this);
    tblScores->setGeometry(Px(RuleLeft), Px(240), Px(RuleRight - RuleLeft), Px(2880 + 255 - 240));
    tblScores->lower();
    tblScores->SetHeaders({placeHeader, nameHeader, scoreHeader});
    for (std::size_t i = 0; i < HighScores::Rows; ++i)
        tblScores->AddRow({lblPlace[i], txtName[i], lblScore[i]});
    tblScores->AddRow({totalLabel, nullptr, lblScoreTotal});
}

void frmScores::ReportFailure(const ScoreFileStatus& status) {
    const QString file = QString::fromStdString(m_table.File().filename().string());
    const QString reason = FileErrorText(status);
    const QString text =
        status.kind == ScoreFileStatus::Kind::ReadFailed
            ? QStringLiteral("Не удалось прочитать таблицу рекордов из файла %1: %2")
                  .arg(file, reason)
            : QStringLiteral("Не удалось сохранить таблицу рекордов в файл %1: %2")
                  .arg(file, reason);
    Say(QMessageBox::Critical, text);
}

void frmScores::Tell(const QString& text) {
    Say(QMessageBox::Information, text);
}

void frmScores::Say(QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, Looks::AppTitle, text, QMessageBox::Ok,
                    isVisible() ? static_cast<QWidget*>(this) : &m_owner.OwnerWindow());
    box.exec();
}

void frmScores::ShowOpened() {
    // Owned by the main window: kept above it, centred on it, no taskbar entry.
    winId();
    if (QWindow* w = windowHandle())
        w->setTransientParent(m_owner.OwnerWindow().windowHandle());
    Looks::CentreOn(this, m_owner.OwnerWindow());
    show();
    raise();
    activateWindow();
}

frmScores* frmScores::Browse(ScoresOwner& owner) {
    owner.SetMainWindowEnabled(false);
    auto* w = new frmScores(owner);
    const ScoreFileStatus st = w->m_table.LoadScores();
    w->ShowScores();
    w->ShowOpened();
    if (!st.Ok())
        w->ReportFailure(st);
    return w;
}

frmScores* frmScores::AddScore(ScoresOwner& owner, std::int16_t score) {
    auto* w = new frmScores(owner);
    w->m_newScore = score;
    // Stored under "Аноним" at once, into the file as it is now.
    ScoreFileStatus st;
    bool waiting = false;
    const auto row = w->m_table.RecordScore(score, &st, &waiting);
    if (waiting) {
        // The table as it stands, until the other game's player has named
        // a row; then this score goes in and its row opens.
        w->m_table.LoadScores();
        w->ShowScores();
        w->ShowOpened();
        w->Tell(QStringLiteral("Другой игрок сейчас вписывает своё имя в таблицу рекордов. "
                               "Этот результат будет внесён в неё, когда он закончит."));
        w->m_waiting.start();
        return w;
    }
    if (!row) {
        // Nothing was stored, so no row is shown as if it had been; the
        // player was told the score qualified, so is told why it is not there.
        if (!st.Ok())
            w->ReportFailure(st);
        else
            w->Tell(QStringLiteral("Пока закрывалось сообщение об итоге игры, другие игроки "
                                   "вытеснили этот результат из таблицы рекордов."));
        delete w;
        return nullptr;
    }
    // The box is the window's focus before it shows: a screen reader hears
    // it once, with the window, rather than once alone and again after it.
    w->OpenRow(*row);
    w->ShowOpened();
    return w;
}

void frmScores::OpenRow(int row) {
    EditIndex = static_cast<std::int16_t>(row);
    ShowScores();
    QLineEdit* box = txtName[std::size_t(row)];
    box->setEnabled(true);
    box->selectAll();
    box->setFocus();
    cmdOK->setText(QStringLiteral("Сохранить"));
}

void frmScores::RecordWaiting() {
    ScoreFileStatus st;
    bool waiting = false;
    const auto row = m_table.RecordScore(m_newScore, &st, &waiting);
    if (waiting)
        return;
    m_waiting.stop();
    if (row) {
        activateWindow();
        OpenRow(*row);
        return;
    }
    ShowScores();
    if (!st.Ok())
        ReportFailure(st);
    else
        Tell(QStringLiteral("Пока другой игрок вписывал имя, другие результаты вытеснили этот "
                            "из таблицы рекордов."));
}

void frmScores::ShowScores() {
    const auto& rows = m_table.Scores();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        txtName[i]->setText(QString::fromStdString(rows[i].Name));
        lblScore[i]->setText(QString::number(rows[i].Score));
        // The score a sighted player sees beside the name being entered.
        txtName[i]->setAccessibleName(
            QStringLiteral("Имя, место %1, счёт %2").arg(i + 1).arg(rows[i].Score));
    }
    lblScoreTotal->setText(QString::number(m_table.Total()));
}

bool frmScores::StoreName() {
    QLineEdit* box = txtName[std::size_t(EditIndex)];
    box->setEnabled(false);
    // Into the row that holds this game's score in the file now: another
    // game may have stored a better score meanwhile and pushed it down.
    ScoreFileStatus st;
    const auto row = m_table.StoreName(box->text().toStdString(), &st);
    EditIndex = -1;
    cmdOK->setText(QStringLiteral("OK"));
    ShowScores(); // the table as the file holds it
    if (!st.Ok())
        ReportFailure(st);
    else if (!row)
        Tell(QStringLiteral("Пока вводилось имя, другие игроки вытеснили этот результат "
                            "из таблицы рекордов."));
    return st.Ok() && row;
}

void frmScores::cmdOK_Click() {
    if (EditIndex < 0) {
        close();
        return;
    }
    // The caption turned to "OK" says nothing to a screen reader: it hears
    // that the name is stored (a failure has its box) and what the button
    // does now. One line: a reader drops a focus event that another
    // follows at once.
    if (StoreName())
        Speaker::Say(cmdOK, SavedText);
}

void frmScores::reject() {
    cmdOK_Click();
}

void frmScores::closeEvent(QCloseEvent* event) {
    // However it closes, a name being entered is stored first; a score
    // still waiting for another game's player is given up, and said so.
    if (EditIndex >= 0)
        StoreName();
    if (m_waiting.isActive()) {
        m_waiting.stop();
        Tell(QStringLiteral("Результат не внесён в таблицу рекордов: другой игрок ещё "
                            "вписывает своё имя."));
    }
    event->accept();
    m_owner.SetMainWindowEnabled(true);
}

void frmScores::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    const QColor light = palette().color(QPalette::Base);
    for (int y : {UpperRule, LowerRule}) {
        p.setPen(Qt::black);
        p.drawLine(Px(RuleLeft), Px(y), Px(RuleRight), Px(y));
        p.setPen(light);
        p.drawLine(Px(RuleLeft), Px(y + 15), Px(RuleRight), Px(y + 15));
    }
}
