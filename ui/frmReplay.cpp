#include "frmReplay.h"

#include "BoardGeometry.h"
#include "BoardReadOut.h"
#include "BoardSurface.h"
#include "GameController.h"
#include "Looks.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using Looks::Px;

namespace {
QString Name(Cell c, int h) {
    return BoardReadOut::CellName(QPoint(c.x, c.y), h);
}

// The widest the window's texts are laid out for, in twips: the longest of
// them in two lines.
constexpr int TextTwips = 4800;

// What the search found, in words: the tour was there after placement last
// (from, to: the cells of placements last - 1 and last).
QString FoundText(int last, const QString& from, const QString& to) {
    if (last == 0)
        return QStringLiteral("Полный обход был возможен только до первого хода: с %1 его нет")
            .arg(to);
    if (last == 1)
        return QStringLiteral("Полный обход был ещё возможен после хода 1: конь поставлен на %1")
            .arg(to);
    return QStringLiteral("Полный обход был ещё возможен после хода %1: с %2 на %3")
        .arg(last)
        .arg(from)
        .arg(to);
}

// What it could not settle, with what it proved: a tour after last (none
// known when -1), none after firstWithout (nothing known before the end
// when it is placements).
QString UnsettledText(int last, int firstWithout, int placements) {
    QString text = QStringLiteral(
        "Не удалось за отведённое время найти ход, после которого полный обход стал невозможен");
    QStringList known;
    if (last == 0)
        known << QStringLiteral("он был возможен до первого хода");
    else if (last > 0)
        known << QStringLiteral("он был ещё возможен после хода %1").arg(last);
    if (firstWithout < placements)
        known << QStringLiteral("после хода %1 его уже не было").arg(firstWithout);
    if (!known.isEmpty())
        text += QStringLiteral(": ") + known.join(QStringLiteral(", а "));
    return text + QStringLiteral(".");
}

// A step's words after its placement: where the tour went on from it.
QString TourWentOn(int k, const QString& next) {
    return (k == 0 ? QStringLiteral(". Полный обход был возможен: с %1")
                   : QStringLiteral(". Полный обход ещё был возможен: ходом на %1"))
        .arg(next);
}

QString StepWords(int k, int n, const QString& cell) {
    return k == 0 ? QStringLiteral("Ход 0 из %1: доска пуста").arg(n)
                  : QStringLiteral("Ход %1 из %2: %3").arg(k).arg(n).arg(cell);
}

// Makes a word-wrapping label of a fixed width tall enough for the tallest
// of the texts.
void Reserve(QLabel* label, const QStringList& texts) {
    int height = 0;
    for (const QString& t : texts)
        height = std::max(height, label->fontMetrics()
                                      .boundingRect(QRect(0, 0, label->maximumWidth(), 100000),
                                                    Qt::TextWordWrap | Qt::AlignHCenter, t)
                                      .height());
    label->setMinimumHeight(height);
}
} // namespace

const QString frmReplay::SearchingText =
    QStringLiteral("Ищу ход, после которого полный обход стал невозможен…");

frmReplay* frmReplay::Open(QWidget& owner, const GameState& game, const GameResult& result) {
    auto* w = new frmReplay(owner, game, result);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowModality(Qt::WindowModal);
    // Measured as it will show: in its style's sizes, and with the frame of
    // its system window, which exists from here on.
    w->ensurePolished();
    w->layout()->activate();
    w->winId();
    Looks::CentreOn(w, owner);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

frmReplay::frmReplay(QWidget& owner, const GameState& game, const GameResult& result)
    : QDialog(&owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_game(game), m_result(result), m_shown(game.Width(), game.Height()) {
    setWindowTitle(QStringLiteral("Повтор игры"));
    setFont(Looks::WindowFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Looks::FaceColour);
    setPalette(pal);
    setAutoFillBackground(true);

    const int textWidth = std::max(Px(TextTwips), BoardGeometry::SurfacePixels(game.Width()));
    const auto makeLabel = [&](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setWordWrap(true);
        l->setFixedWidth(textWidth);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        return l;
    };
    lblSummary = makeLabel(SummaryText());
    picScr = new BoardSurface(this);
    picScr->SetBoard(game.Width(), game.Height());
    picScr->SetGame(&m_shown);
    picScr->installEventFilter(this);
    lblStep = makeLabel(QString());
    lblLost = makeLabel(QString());
    // Room for the longest words the labels can come to show in this game,
    // so that the window keeps its size when the finding comes: the widest
    // figures the game has, and a cell name as wide as any.
    const int n = game.Steps();
    const QString cell = QStringLiteral("M16");
    Reserve(lblStep, {StepWords(n, n, cell) + TourWentOn(n, cell) +
                      QStringLiteral(". Некуда больше ходить")});
    Reserve(lblLost, {UnsettledText(n, n, n + 1), FoundText(n, cell, cell), SearchingText});

    const auto makeButton = [&](const QString& text, const QString& key) {
        auto* b = new QPushButton(text, this);
        b->setFocusPolicy(Qt::NoFocus); // the keys stay with the board, which speaks
        b->setAutoDefault(false);
        b->setToolTip(key);
        return b;
    };
    cmdFirst = makeButton(QStringLiteral("В начало"), QStringLiteral("Home"));
    cmdBack = makeButton(QStringLiteral("Назад"), QStringLiteral("Стрелка влево"));
    cmdNext = makeButton(QStringLiteral("Вперёд"), QStringLiteral("Стрелка вправо"));
    cmdLast = makeButton(QStringLiteral("В конец"), QStringLiteral("End"));
    cmdLost = makeButton(QString(), QStringLiteral("Enter"));
    cmdClose = makeButton(QStringLiteral("Закрыть"), QStringLiteral("Esc"));

    auto* steps = new QHBoxLayout;
    for (QPushButton* b : {cmdFirst, cmdBack, cmdNext, cmdLast})
        steps->addWidget(b);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdLost);
    bottom->addStretch();
    bottom->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Px(120), Px(120), Px(120), Px(120));
    layout->setSpacing(Px(90));
    layout->addWidget(lblSummary, 0, Qt::AlignHCenter);
    layout->addWidget(picScr, 0, Qt::AlignHCenter);
    layout->addWidget(lblStep, 0, Qt::AlignHCenter);
    layout->addWidget(lblLost, 0, Qt::AlignHCenter);
    layout->addLayout(steps);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdFirst, &QPushButton::clicked, this, &frmReplay::cmdFirst_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmReplay::cmdBack_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmReplay::cmdNext_Click);
    connect(cmdLast, &QPushButton::clicked, this, &frmReplay::cmdLast_Click);
    connect(cmdLost, &QPushButton::clicked, this, &frmReplay::cmdLost_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    connect(&m_probes, &HintService::Answered, this, &frmReplay::Answered);

    const bool stuck = game.IsOver() && game.Steps() < game.Width() * game.Height();
    if (stuck) {
        m_search.emplace(game);
        lblLost->setText(SearchingText);
        // From the event loop, so that whoever opened the window may give
        // the search another solver first.
        QMetaObject::invokeMethod(this, &frmReplay::AskNext, Qt::QueuedConnection);
    }
    cmdLost->setVisible(stuck);
    cmdLost->setEnabled(false);
    cmdLost->setText(QStringLiteral("К ходу"));
    lblLost->setVisible(stuck);

    picScr->setFocus(Qt::OtherFocusReason);
    picScr->ShowCursor();
    ShowStep(0);
}

frmReplay::~frmReplay() {
    // The surface goes with the window's children, after the game it reads.
    picScr->SetGame(nullptr);
}

QString frmReplay::SummaryText() const {
    const int w = m_game.Width(), h = m_game.Height();
    QString text;
    if (!m_game.IsOver())
        text = QStringLiteral("Доска %1 × %2: игра оставлена после хода %3, секунд: %4")
                   .arg(w)
                   .arg(h)
                   .arg(m_game.Steps())
                   .arg(m_result.seconds);
    else if (m_game.Steps() == w * h)
        text = QStringLiteral("Доска %1 × %2: полный обход, секунд: %3, счёт: %4")
                   .arg(w)
                   .arg(h)
                   .arg(m_result.seconds)
                   .arg(m_result.Score());
    else
        text = QStringLiteral("Доска %1 × %2: некуда больше ходить, пройдено клеток: %3 из %4, "
                              "секунд: %5, счёт: %6")
                   .arg(w)
                   .arg(h)
                   .arg(m_game.Steps())
                   .arg(w * h)
                   .arg(m_result.seconds)
                   .arg(m_result.Score());
    if (const char* aid = GameController::AidLine(m_result.aids.hint, m_result.aids.undo))
        text += QStringLiteral(" ") + QString::fromUtf8(aid);
    return text;
}

QString frmReplay::LostText(const LostTourSearch& s) {
    const int last = s.LastWithTour();
    const auto cellOf = [&](int k) { return Name(s.Placement(k), s.Height()); };
    switch (s.GetOutcome()) {
    case LostTourSearch::Outcome::Searching:
        return SearchingText;
    case LostTourSearch::Outcome::NoTourOnBoard:
        return QStringLiteral("На доске %1 × %2 полного обхода нет").arg(s.Width()).arg(s.Height());
    case LostTourSearch::Outcome::Found:
        return FoundText(last, last > 1 ? cellOf(last - 1) : QString(), cellOf(std::max(last, 1)));
    case LostTourSearch::Outcome::Unsettled:
        break;
    }
    return UnsettledText(last, s.FirstWithout(), s.Placements());
}

QString frmReplay::StepText(int k) const {
    const int n = Steps(), h = m_game.Height();
    const std::vector<Cell>& path = m_game.Placements();
    QString text = StepWords(k, n, k > 0 ? Name(path[std::size_t(k - 1)], h) : QString());
    if (m_search && !Searching()) {
        if (k == m_search->LastWithTour()) {
            if (const std::optional<Cell> next = m_search->TourGoesOn())
                text += TourWentOn(k, Name(*next, h));
            else
                text += QStringLiteral(". Полный обход ещё был возможен");
        } else if (k == m_search->FirstWithout() && k < n) {
            text += QStringLiteral(". Полного обхода уже нет");
        }
    }
    if (k == n && n > 0 && m_game.IsOver())
        text += n == m_game.Width() * m_game.Height() ? QStringLiteral(". Полный обход")
                                                      : QStringLiteral(". Некуда больше ходить");
    else if (k == n && !m_game.IsOver())
        text += QStringLiteral(". Игра оставлена");
    return text;
}

void frmReplay::ShowStep(int k) {
    Draw(k);
    const QString text = StepText(m_step);
    lblStep->setText(text);
    picScr->setAccessibleDescription(text);
    picScr->Announce(text);
}

void frmReplay::Draw(int k) {
    k = std::clamp(k, 0, Steps());
    m_step = k;
    // The game after k placements, made afresh: every placement of the game
    // was a legal one, so each is again.
    m_shown = GameState(m_game.Width(), m_game.Height());
    for (int i = 0; i < k; ++i)
        m_shown.Place(m_game.Placements()[std::size_t(i)]);
    for (int x = 0; x < m_game.Width(); ++x)
        for (int y = 0; y < m_game.Height(); ++y) {
            const CellPicture picture = PictureOf(m_shown.KindAt({x, y}), Board::Parity(x, y));
            if (picScr->PictureAt(x, y) != picture.Index())
                picScr->PaintCell(x, y, picture);
        }
    QPoint mark(-1, -1);
    if (m_search && !Searching() && k == m_search->LastWithTour() && m_search->TourGoesOn())
        mark = QPoint(m_search->TourGoesOn()->x, m_search->TourGoesOn()->y);
    picScr->SetHintMark(mark, false);
    picScr->FollowKnight();

    cmdFirst->setEnabled(k > 0);
    cmdBack->setEnabled(k > 0);
    cmdNext->setEnabled(k < Steps());
    cmdLast->setEnabled(k < Steps());
}

void frmReplay::cmdFirst_Click() {
    ShowStep(0);
}

void frmReplay::cmdBack_Click() {
    ShowStep(m_step - 1);
}

void frmReplay::cmdNext_Click() {
    ShowStep(m_step + 1);
}

void frmReplay::cmdLast_Click() {
    ShowStep(Steps());
}

void frmReplay::cmdLost_Click() {
    if (m_search && !Searching() && m_search->LastWithTour() >= 0)
        ShowStep(m_search->LastWithTour());
}

bool frmReplay::Searching() const {
    return m_search && m_search->GetOutcome() == LostTourSearch::Outcome::Searching;
}

bool frmReplay::StepKey(QKeyEvent* event) {
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Left:
        cmdBack_Click();
        return true;
    case Qt::Key_Right:
        cmdNext_Click();
        return true;
    case Qt::Key_Home:
        cmdFirst_Click();
        return true;
    case Qt::Key_End:
        cmdLast_Click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (cmdLost->isVisible() && cmdLost->isEnabled())
            cmdLost_Click();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true; // the board's frame stays on the knight
    default:
        return false;
    }
}

bool frmReplay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picScr && event->type() == QEvent::KeyPress &&
        StepKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmReplay::keyPressEvent(QKeyEvent* event) {
    if (StepKey(event))
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

void frmReplay::AskNext() {
    if (const std::optional<int> k = m_search->NextProbe()) {
        m_asked = *k;
        m_probes.Request(m_search->PositionAfter(*k));
    } else {
        SearchOver();
    }
}

void frmReplay::Answered(const TourSolver::Result& result) {
    m_search->Tell(m_asked, result);
    AskNext();
}

void frmReplay::SearchOver() {
    const QString text = LostText(*m_search);
    lblLost->setText(text);
    const int last = m_search->LastWithTour();
    cmdLost->setEnabled(last >= 0);
    cmdLost->setText(QStringLiteral("К ходу %1").arg(std::max(last, 0)));
    // The step shown gets its mark and words, if the finding is about it;
    // the finding is what the reader says now.
    Draw(m_step);
    lblStep->setText(StepText(m_step));
    picScr->setAccessibleDescription(lblStep->text());
    picScr->Announce(text);
}
