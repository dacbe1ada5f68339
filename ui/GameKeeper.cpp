#include "GameKeeper.h"

#include "FileErrorText.h"
#include "Looks.h"

#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

const QString GameKeeper::SetAsideHead =
    QStringLiteral("Прерванную игру нельзя продолжить, начинается новая.");
const QString GameKeeper::CannotKeepText =
    QStringLiteral("Не удаётся сохранить игру в папке «%1»: %2.\nИгра продолжается, но если "
                   "закрыть программу, её нельзя будет продолжить.");

namespace {
QString Native(const std::filesystem::path& p) {
    return QDir::toNativeSeparators(QString::fromStdWString(p.wstring()));
}

QString Why(const KeptGames::SetAside& aside) {
    if (aside.notAFile)
        return QStringLiteral("на месте файла находится не файл");
    switch (aside.why) {
    case KeptGameFile::Error::Short:
        return QStringLiteral("файл записан не до конца");
    case KeptGameFile::Error::Newer:
        return QStringLiteral("файл записан более новой версией программы");
    default:
        return QStringLiteral("файл повреждён");
    }
}
} // namespace

GameKeeper::GameKeeper(QWidget& window, std::filesystem::path folder)
    : QObject(&window), m_window(window), m_folder(folder), m_games(std::move(folder)),
      m_writer(m_games, [this](const ScoreFileStatus& st) {
          // Dropped by Qt when the keeper is gone by then.
          QMetaObject::invokeMethod(
              this, [this, st] { Reported(st); }, Qt::QueuedConnection);
      }) {}

std::optional<KeptGame> GameKeeper::TakeKept() {
    KeptGames::Taken taken = m_games.Take();
    if (!taken.setAside.empty()) {
        QString text = SetAsideHead;
        for (const KeptGames::SetAside& a : taken.setAside)
            text += QStringLiteral("\n%1; он сохранён под именем «%2».").arg(Why(a), Native(a.to));
        Tell(text);
    }
    m_kept = taken.game.has_value();
    return std::move(taken.game);
}

void GameKeeper::Keep(const GameState& state, int seconds, int millis) {
    if (state.IsRunning()) {
        m_writer.Keep({state, seconds, millis});
        m_kept = true;
    } else if (m_kept) {
        m_writer.Forget();
        m_writer.Flush();
        m_kept = false;
    }
}

void GameKeeper::Reported(const ScoreFileStatus& st) {
    if (st.Ok()) {
        m_warned = false; // it works again: a later failure is news
        return;
    }
    if (m_warned)
        return;
    m_warned = true;
    Tell(CannotKeepText.arg(Native(m_folder), FileErrorText(st)));
}

QString GameKeeper::RestoredText(const KeptGame& game) {
    return QStringLiteral("Игра восстановлена: доска %1 на %2, ход %3, секунд: %4")
        .arg(game.state.Width())
        .arg(game.state.Height())
        .arg(game.state.Steps())
        .arg(game.seconds);
}

// After the call that found the trouble has returned: a box opened inside
// it would run the window's events in the middle of a change.
void GameKeeper::Tell(const QString& text) {
    QTimer::singleShot(0, this, [this, text] {
        QMessageBox box(QMessageBox::Warning, Looks::AppTitle, text, QMessageBox::Ok, &m_window);
        box.exec();
    });
}
