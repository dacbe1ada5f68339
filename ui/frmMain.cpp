#include "frmMain.h"

#include "AccessibleFactory.h"
#include "ArtLabel.h"
#include "Artwork.h"
#include "BoardSizeSettings.h"
#include "BoardSurface.h"
#include "DataFolder.h"
#include "GameHistory.h"
#include "GameKeeper.h"
#include "Looks.h"
#include "MainLayout.h"
#include "MenuBar.h"
#include "MenuStyle.h"
#include "PauseCover.h"
#include "Speaker.h"
#include "ctl3Digits.h"
#include "frmAbout.h"
#include "frmOptions.h"
#include "frmReplay.h"
#include "frmScores.h"
#include "frmStatistics.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using Looks::Px;

using namespace MainLayout;

namespace {
QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(Artwork::AppIcon(size)));
    return icon;
}
} // namespace

frmMain::frmMain(std::filesystem::path scoreFile)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_scoreFile(std::move(scoreFile)), m_controller(*this, m_scoreFile) {
    setWindowTitle(QStringLiteral("[Ворлен Тиск] — Студия «Кривой конь»"));
    setWindowIcon(AppIcon());
    setFont(Looks::WindowFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Looks::FaceColour);
    setPalette(pal);
    setAutoFillBackground(true);

    BuildMenu();
    BuildClient();
    BuildPause();
    // Heard with the window's title at start, where nothing has the focus.
    setAccessibleDescription(StartText);
    // Not in the menu, not seen: the seconds counter, said on demand.
    m_timeKey = new QAction(this);
    m_timeKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    m_timeKey->setShortcutContext(Qt::WindowShortcut);
    addAction(m_timeKey);
    Connect();
    Sync(); // no game yet: nothing to ask, take back or bring back

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(client);
    layout->setSizeConstraint(QLayout::SetFixedSize); // the player cannot resize it

    // Start-up: the stored board size, and no game yet.
    const auto size = BoardSizeSettings::ReadBoardSize();
    m_controller.FieldWidth = size.width;
    m_controller.FieldHeight = size.height;

    RestoreKeptGame();
    layout->activate();
    CentreOnScreen();
}

frmMain::~frmMain() {
    delete m_scores.data();
}

frmScores* frmMain::ScoresWindow() const {
    return m_scores.data();
}

void frmMain::BuildMenu() {
    // "&" marks the letter that picks a menu (with Alt) or an item where it
    // shows; it is drawn underlined, never as a character, and a screen
    // reader hears the caption without it. No two items of a menu share one.
    AccessibleFactory::Install(); // the items' keys, as a reader says them
    menuBar = new MenuBar(this);
    QMenu* mnuGame = menuBar->addMenu(QStringLiteral("&Игра"));
    mnuGameNew = mnuGame->addAction(QStringLiteral("&Новая"));
    mnuGameNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuGameHint = mnuGame->addAction(QStringLiteral("&Подсказка"));
    mnuGameHint->setShortcut(QKeySequence(Qt::Key_F2));
    mnuGameUndo = mnuGame->addAction(QStringLiteral("&Отменить ход"));
    mnuGameUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuGameRedo = mnuGame->addAction(QStringLiteral("&Вернуть ход"));
    mnuGameRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    mnuGamePause = mnuGame->addAction(QStringLiteral("Па&уза"));
    mnuGamePause->setShortcuts({QKeySequence(Qt::Key_Pause), QKeySequence(Qt::Key_P)});
    mnuGamePause->setCheckable(true);
    mnuGame->addSeparator();
    mnuGameOptions = mnuGame->addAction(QStringLiteral("Нас&тройки..."));
    mnuGameOptions->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuGameScores = mnuGame->addAction(QStringLiteral("&Чемпионы..."));
    mnuGameScores->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuGameReplay = mnuGame->addAction(QStringLiteral("Повто&р последней игры..."));
    mnuGameReplay->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuGameStatistics = mnuGame->addAction(QStringLiteral("&Статистика..."));
    mnuGameStatistics->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuGame->addSeparator();
    mnuGameExit = mnuGame->addAction(QStringLiteral("Вы&ход"));
    mnuGameExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    QMenu* mnuHelp = menuBar->addMenu(QStringLiteral("&Справка"));
    mnuHelpAbout = mnuHelp->addAction(QStringLiteral("&О программе..."));
    mnuHelpAbout->setShortcut(QKeySequence(Qt::Key_F1));
    for (QAction* a :
         {mnuGameNew, mnuGameHint, mnuGameUndo, mnuGameRedo, mnuGamePause, mnuGameReplay,
          mnuGameOptions, mnuGameScores, mnuGameStatistics, mnuGameExit, mnuHelpAbout})
        a->setShortcutContext(Qt::WindowShortcut);
    for (QMenu* m : {mnuGame, mnuHelp}) {
        auto* style = new MenuStyle;
        style->setParent(m);
        m->setStyle(style);
    }
}

void frmMain::BuildClient() {
    client = new QWidget(this);
    // Before the first game the window has the 8 x 8 layout: the start-up
    // picture fills the surface exactly.
    const MainLayout::Client start = MainLayout::For(8, 8);
    client->setFixedSize(Px(start.width), Px(start.height));

    fraTop = new QWidget(client);
    fraTop->setGeometry(Px(start.barLeft), Px(BarTop), Px(BarWidth), Px(BarHeight));
    imgTime = new ArtLabel(&Artwork::Clock, fraTop);
    imgTime->setGeometry(0, 0, Px(375), Px(375));
    imgTime->setAccessibleName(QStringLiteral("Часы"));
    digTime = new ctl3Digits(fraTop);
    digTime->move(Px(480), 0);
    digTime->SetCaption(QStringLiteral("Секунды"));
    digSteps = new ctl3Digits(fraTop);
    digSteps->move(Px(2040), 0);
    digSteps->SetCaption(QStringLiteral("Ходы"));
    imgStep = new ArtLabel(&Artwork::Footprints, fraTop);
    imgStep->setGeometry(Px(2760), 0, Px(375), Px(375));
    imgStep->setAccessibleName(QStringLiteral("Следы"));

    picScr = new BoardSurface(client);
    picScr->SetGame(&m_controller.State());
    picScr->move(Px(start.surfaceLeft), Px(SurfaceTop));
    picScr->setEnabled(false);

    tmrTimer = new QTimer(this);
    tmrTimer->setInterval(1000);
    tmrTimer->setTimerType(Qt::PreciseTimer); // the score counts these seconds
}

void frmMain::Connect() {
    connect(mnuGameNew, &QAction::triggered, this, &frmMain::mnuGameNew_Click);
    connect(mnuGameHint, &QAction::triggered, this, &frmMain::mnuGameHint_Click);
    connect(mnuGameUndo, &QAction::triggered, this, &frmMain::mnuGameUndo_Click);
    connect(mnuGameRedo, &QAction::triggered, this, &frmMain::mnuGameRedo_Click);
    connect(mnuGameReplay, &QAction::triggered, this, &frmMain::mnuGameReplay_Click);
    connect(mnuGamePause, &QAction::triggered, this, &frmMain::mnuGamePause_Click);
    connect(picPause, &PauseCover::ContinueRequested, this, &frmMain::mnuGamePause_Click);
    connect(mnuGameOptions, &QAction::triggered, this, &frmMain::mnuGameOptions_Click);
    connect(mnuGameScores, &QAction::triggered, this, &frmMain::mnuGameScores_Click);
    connect(mnuGameStatistics, &QAction::triggered, this, &frmMain::mnuGameStatistics_Click);
    connect(mnuGameExit, &QAction::triggered, this, &frmMain::mnuGameExit_Click);
    connect(mnuHelpAbout, &QAction::triggered, this, &frmMain::mnuHelpAbout_Click);
    connect(m_timeKey, &QAction::triggered, this, [this] { Tell(TimeText()); });
    connect(picScr, &BoardSurface::MouseUp, this, [this](int button, double x, double y) {
        AfterChoice(m_controller.SurfaceMouseUp(button, x, y), false);
    });
    connect(picScr, &BoardSurface::CellChosen, this, [this](QPoint cell) {
        AfterChoice(m_controller.Choose(Cell{cell.x(), cell.y()}), true);
    });
    connect(tmrTimer, &QTimer::timeout, this, [this] {
        tmrTimer->setInterval(1000); // after the rest of a second begun before a pause
        m_controller.Tick();
        if (m_controller.Seconds() % 2 == 0)
            KeepGame();
    });
    connect(&m_hints, &HintService::Answered, this, &frmMain::ShowHint);
    // The player sees that the hint is being worked out, and may play on.
    connect(&m_hints, &HintService::SlowChanged, this, [this](bool slow) {
        if (slow)
            picScr->setCursor(Qt::BusyCursor);
        else
            picScr->unsetCursor();
    });
}

void frmMain::CentreOnScreen() {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        const QSize outer = frameGeometry().size();
        Looks::MoveInsideScreen(this,
                                area.center() - QPoint(outer.width() / 2, outer.height() / 2));
    }
}

void frmMain::AfterChoice(MoveResult result, bool fromKeys) {
    // A mouse player hears nothing of a refusal; a keyboard player hears it.
    if (result == MoveResult::Refused && fromKeys)
        picScr->MoveRefused();
    Sync();
}

void frmMain::Sync() {
    RecordEnd();
    if (m_controller.Revision() != m_seenRevision) {
        m_seenRevision = m_controller.Revision();
        DropHint();
        if (const auto result = m_controller.State().Result(m_controller.Seconds()))
            m_lastGame.emplace(m_controller.State(), *result);
        KeepGame();
    }
    mnuGameReplay->setEnabled(m_lastGame && !m_controller.IsRunning());
    mnuGameHint->setEnabled(!m_paused && m_controller.CanHint());
    mnuGameUndo->setEnabled(!m_paused && m_controller.CanUndo());
    mnuGameRedo->setEnabled(!m_paused && m_controller.CanRedo());
    mnuGamePause->setEnabled(m_controller.IsRunning());
    mnuGamePause->setChecked(m_paused);
}

void frmMain::mnuGameNew_Click() {
    if (m_paused) // a new game replaces the paused one
        Continue();
    // The game it replaces is done with: one with a placement made goes to
    // the history as left (one that ended is there already).
    if (m_controller.IsRunning())
        GameHistory::Append(m_controller.State(), m_controller.Seconds());
    // A board that keeps the keyboard gets no focus event to say it anew.
    const bool heardAgain = picScr->hasFocus();
    m_controller.NewGame();
    m_endRecorded = false;
    Sync();
    if (heardAgain)
        Tell(NewGameText());
}

QString frmMain::NewGameText() const {
    return QStringLiteral("Новая игра, поле %1 на %2")
        .arg(m_controller.State().Width())
        .arg(m_controller.State().Height());
}

QString frmMain::TimeText() const {
    if (!m_controller.State().IsSetUp())
        return QStringLiteral("Игра не начата");
    return QStringLiteral("Секунды: %1, ходов: %2")
        .arg(m_controller.Seconds())
        .arg(m_controller.Steps());
}

void frmMain::Tell(const QString& text, bool refused) {
    // A line of its own: the cells keep saying what they hold.
    if (refused)
        Speaker::Refuse(focusWidget() ? focusWidget() : this, text);
    else
        Speaker::Say(focusWidget() ? focusWidget() : this, text);
}

void frmMain::RecordEnd() {
    if (m_endRecorded || !m_controller.State().IsOver())
        return;
    m_endRecorded = true;
    GameHistory::Append(m_controller.State(), m_controller.Seconds());
}

const QString frmMain::NoTourText = QStringLiteral("Полного обхода отсюда уже нет.");
const QString frmMain::UndecidedText = QStringLiteral("Не удалось решить за отведённое время.");
const QString frmMain::NoKnightText = QStringLiteral("Подсказки нет: коня нет на доске");
const QString frmMain::StartText =
    QStringLiteral("Чтобы начать игру, нажмите Ctrl+N. Время и ходы: Ctrl+T");
const QString frmMain::NoGameHintText = QStringLiteral("Подсказки нет: игра не идёт");
const QString frmMain::NothingToUndoText = QStringLiteral("Отменять нечего");
const QString frmMain::NothingToRedoText = QStringLiteral("Возвращать нечего");
const QString frmMain::PausedText = QStringLiteral("Игра на паузе");
const QString frmMain::NoReplayText = QStringLiteral("Повтора нет: ни одна игра не окончена");
const QString frmMain::ReplayWaitsText = QStringLiteral("Повтор — после конца этой игры");
const QString frmMain::FirstUndoneText = QStringLiteral("Первый ход отменён, коня нет на доске");

void frmMain::mnuGameHint_Click() {
    if (m_controller.CanHint())
        m_hints.Request(m_controller.GetBoard());
}

void frmMain::DropHint() {
    m_hints.Cancel();
    picScr->SetHintMark(QPoint(-1, -1));
}

// A hint costs the game its place in the table only once it told something.
void frmMain::ShowHint(const TourSolver::Result& result) {
    switch (result.answer) {
    case TourSolver::Answer::Tour:
        if (result.rest.empty())
            return;
        picScr->SetHintMark(QPoint(result.rest.front().x, result.rest.front().y));
        m_controller.HintShown();
        break;
    case TourSolver::Answer::NoTour:
        m_controller.HintShown();
        QMessageBox(QMessageBox::Information, Looks::AppTitle, NoTourText, QMessageBox::Ok, this)
            .exec();
        break;
    case TourSolver::Answer::Undecided:
        QMessageBox(QMessageBox::Information, Looks::AppTitle, UndecidedText, QMessageBox::Ok, this)
            .exec();
        break;
    }
}

void frmMain::mnuGameUndo_Click() {
    m_controller.Undo();
    Sync();
}

void frmMain::mnuGameRedo_Click() {
    m_controller.Redo();
    Sync();
}

void frmMain::mnuGameReplay_Click() {
    if (m_lastGame && !m_controller.IsRunning())
        frmReplay::Open(*this, m_lastGame->first, m_lastGame->second);
}

void frmMain::mnuGameOptions_Click() {
    frmOptions dialog(*this);
    dialog.exec();
}

void frmMain::mnuGameScores_Click() {
    m_scores = frmScores::Browse(*this);
}

void frmMain::mnuGameStatistics_Click() {
    frmStatistics window(*this, m_controller.FieldWidth, m_controller.FieldHeight);
    window.exec();
}

void frmMain::mnuGameExit_Click() {
    close();
}

void frmMain::mnuHelpAbout_Click() {
    frmAbout about(this);
    about.exec();
}

void frmMain::LayOut(int w, int h) {
    picScr->SetBoard(w, h);

    const QRect before = frameGeometry();
    const MainLayout::Client c = MainLayout::For(w, h);
    client->setFixedSize(Px(c.width), Px(c.height));
    picScr->move(Px(c.surfaceLeft), Px(SurfaceTop));
    fraTop->move(Px(c.barLeft), Px(BarTop));
    layout()->activate();

    // Keep the window's centre where it was, as far as the screen lets it.
    const QSize outer = frameGeometry().size();
    Looks::MoveInsideScreen(this, {before.left() - (outer.width() - before.width()) / 2,
                                   before.top() - (outer.height() - before.height()) / 2});
}

void frmMain::PaintCell(int x, int y, CellPicture picture) {
    picScr->PaintCell(x, y, picture);
}

void frmMain::SetSurfaceEnabled(bool on) {
    picScr->setEnabled(on);
    if (on && !m_paused) // a new game: the keys work at once
        picScr->setFocus(Qt::OtherFocusReason);
}

void frmMain::SetTickRunning(bool on) {
    m_tickWanted = on;
    m_tickDone = 0; // a new game's clock, or one that stopped at its end
    ApplyTick();
}

void frmMain::SetSettingsItemEnabled(bool on) {
    mnuGameOptions->setEnabled(on);
}

void frmMain::ShowSeconds(int n) {
    digTime->SetValue(n);
}

void frmMain::ShowSteps(int n) {
    digSteps->SetValue(n);
    // For screen readers: where the knight stands now and how it goes on,
    // said at once to a keyboard player (a placement, or a step taken back).
    // The controller has changed the state before it shows the step.
    const GameState& game = m_controller.State();
    picScr->FollowKnight();
    if (!game.HasKnight()) {
        // A new game, or its first placement taken back: the clock runs on.
        picScr->setAccessibleDescription(game.Begun() ? QStringLiteral("Ходов: 0") : NewGameText());
        if (game.Begun())
            Tell(FirstUndoneText);
        return;
    }
    const QString report =
        QStringLiteral("конь на %1, ход %2, возможных ходов: %3")
            .arg(BoardReadOut::CellName(QPoint(game.Knight().x, game.Knight().y), game.Height()))
            .arg(n)
            .arg(game.GetBoard().MoveCount());
    picScr->setAccessibleDescription(report);
    picScr->Announce(report);
}

void frmMain::ShowInfo(const std::string& text) {
    Sync(); // the end of the game: the menu says so before the box opens
    QString t = QString::fromStdString(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Information, Looks::AppTitle, t, QMessageBox::Ok, this);
    box.exec();
}

void frmMain::SetMainWindowEnabled(bool on) {
    setEnabled(on);
}

bool frmMain::RecordScore(std::int16_t score) {
    m_scores = frmScores::AddScore(*this, score);
    return !m_scores.isNull();
}

// While a window keeps the player from this one (a modal window over it, or
// the scores window, which disables it), no hint is worked out: an answer
// would open over that window, or mark a board nobody can play.
bool frmMain::event(QEvent* event) {
    if (event->type() == QEvent::WindowBlocked)
        m_hints.Cancel();
    return QWidget::event(event);
}

void frmMain::keyPressEvent(QKeyEvent* event) {
    // A greyed item's key reaches the window instead of the item; it must
    // not vanish in silence.
    const QKeySequence pressed(event->keyCombination());
    const auto greyed = [&](const QAction* item) {
        return !item->isEnabled() && item->shortcuts().contains(pressed);
    };
    QString why;
    if (m_paused && (greyed(mnuGameHint) || greyed(mnuGameUndo) || greyed(mnuGameRedo)))
        why = PausedText;
    else if (greyed(mnuGameHint))
        why = m_controller.IsRunning() ? NoKnightText : NoGameHintText;
    else if (greyed(mnuGameUndo))
        why = NothingToUndoText;
    else if (greyed(mnuGameRedo))
        why = NothingToRedoText;
    else if (greyed(mnuGameReplay))
        why = m_lastGame ? ReplayWaitsText : NoReplayText;
    if (why.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    Tell(why, true);
    event->accept();
}

void frmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        m_hints.Cancel();
    // Out of sight, out of time: a minimised game stands until the player
    // continues it.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !m_paused &&
        m_controller.IsRunning())
        Pause();
    QWidget::changeEvent(event);
}

void frmMain::closeEvent(QCloseEvent* event) {
    // A disabled window cannot be closed: the scores window is in charge.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    KeepGame(); // to the millisecond: the next start goes on from here
    m_keeper->Flush();
    event->accept();
}

void frmMain::BuildPause() {
    picPause = new PauseCover(client);
    picPause->hide();
    m_keeper = new GameKeeper(*this, DataFolder::Path());
}

void frmMain::RestoreKeptGame() {
    std::optional<KeptGame> kept = m_keeper->TakeKept();
    if (!kept)
        return;
    m_paused = true; // before the controller asks for the clock
    m_controller.Restore(std::move(kept->state), kept->seconds);
    m_tickDone = kept->millis;
    Pause(GameKeeper::RestoredText(*kept));
    Sync();
}

void frmMain::KeepGame() {
    m_keeper->Keep(m_controller.State(), m_controller.Seconds(), TickMillis());
}

int frmMain::TickMillis() const {
    if (!tmrTimer->isActive())
        return m_tickDone;
    // Whether the timer runs a whole second or the rest of one begun before
    // a pause, it ends where the second does.
    return std::clamp(1000 - tmrTimer->remainingTime(), 0, 999);
}

void frmMain::ApplyTick() {
    if (m_tickWanted && !m_paused) {
        if (!tmrTimer->isActive())
            tmrTimer->start(1000 - m_tickDone);
    } else if (tmrTimer->isActive()) {
        m_tickDone = TickMillis();
        tmrTimer->stop();
    }
}

void frmMain::mnuGamePause_Click() {
    if (m_paused)
        Continue();
    else if (m_controller.IsRunning())
        Pause();
    Sync();
}

void frmMain::Pause(const QString& line) {
    m_paused = true;
    ApplyTick();
    m_hints.Cancel(); // an answer would open over the cover
    picPause->SetLine(line);
    picPause->setGeometry(picScr->geometry());
    picPause->show();
    picPause->raise();
    picPause->setFocus(Qt::OtherFocusReason);
    picScr->hide();
    KeepGame();
    Sync();
}

void frmMain::Continue() {
    m_paused = false;
    picScr->show();
    picPause->hide();
    if (picScr->isEnabled())
        picScr->setFocus(Qt::OtherFocusReason);
    ApplyTick();
    Sync();
}
