#pragma once

#include "KeptGameWriter.h"
#include "KeptGames.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <optional>

class QWidget;

// The main window's keeper of the game in progress: it keeps the game in
// the per-user data folder while it runs (KeptGames, one slot per running
// copy), forgets it when the game is over or replaced, and hands a kept
// game to the start. The player hears of it only when something went
// wrong, once: a kept file that was set aside, or a place where nothing
// can be written (the game goes on all the same).
class GameKeeper : public QObject {
    Q_OBJECT
public:
    static const QString SetAsideHead; // the first line of the set-aside message
    static const QString CannotKeepText;

    // window: the messages' owner. folder: the data folder.
    GameKeeper(QWidget& window, std::filesystem::path folder);

    // Once, at the start: the kept game to go on with, if any. A message
    // about files set aside opens once the event loop runs.
    std::optional<KeptGame> TakeKept();
    // The game as it is now: kept while it runs (begun, not over), and
    // forgotten once it is not. The write is made on the writer's thread;
    // a removal is done before this returns (the end box must not open
    // over a game that could still be offered again).
    void Keep(const GameState& state, int seconds, int millis);
    // Returns once everything asked is on the disk (the window closes).
    void Flush() { m_writer.Flush(); }
    // The line a restored game comes back with, on the cover and to a
    // screen reader: board size, move, time.
    static QString RestoredText(const KeptGame& game);

private:
    void Tell(const QString& text);
    // A write or a removal ended so: on the user-interface thread.
    void Reported(const ScoreFileStatus& status);

    QWidget& m_window;
    std::filesystem::path m_folder;
    KeptGames m_games;
    KeptGameWriter m_writer; // after m_games, which it uses
    bool m_kept = false;     // a file of this game may be there
    bool m_warned = false;   // the player was told that nothing can be kept
};
