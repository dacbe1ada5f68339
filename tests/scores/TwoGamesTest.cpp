// Two games started from one folder, each a process of its own, as two
// copies of the program are: the naming lock must hold between processes
// and go with a process that dies.
#include "BareScoreGame.h"
#include "Cp1251.h"
#include "Files.h"
#include "HighScores.h"
#include "TempDir.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The game's side: a score table on the file named by the one argument,
// driven by lines on its input, each answered by one line.
//   record N  ->  row R | waiting | none | failed
//   name TEXT ->  row R | none | failed
int PlayScores(const char* file) {
    HighScores table{std::filesystem::path(file)};
    std::string line;
    std::cout << "ready" << std::endl;
    while (std::getline(std::cin, line)) {
        ScoreFileStatus st;
        std::optional<int> row;
        std::string answer;
        if (line.rfind("record ", 0) == 0) {
            bool waiting = false;
            row = table.RecordScore(std::int16_t(std::stoi(line.substr(7))), &st, &waiting);
            answer = waiting ? "waiting" : "none";
        } else if (line.rfind("name ", 0) == 0) {
            row = table.StoreName(line.substr(5), &st);
            answer = "none";
        } else {
            break;
        }
        if (!st.Ok())
            answer = "failed " + st.reason;
        else if (row)
            answer = "row " + std::to_string(*row);
        std::cout << answer << std::endl;
    }
    return 0;
}

// One game as the tests see it: a process of this program's score table.
class Game {
public:
    explicit Game(const std::filesystem::path& file) {
        m_process.setProgram(QCoreApplication::applicationFilePath());
        m_process.setArguments(
            {QStringLiteral("--play-scores"), QString::fromStdU16String(file.u16string())});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        EXPECT_TRUE(m_process.waitForStarted()) << m_process.errorString().toStdString();
        EXPECT_EQ(Answer(), "ready");
    }
    ~Game() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished())
                m_process.kill();
            m_process.waitForFinished();
        }
    }
    std::string Ask(const std::string& line) {
        m_process.write((line + "\n").c_str());
        return Answer();
    }
    // Ends the process as a crash does: no code of its own runs.
    void Kill() {
        m_process.kill();
        EXPECT_TRUE(m_process.waitForFinished());
    }

private:
    std::string Answer() {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead())
                return "no answer: " + m_process.errorString().toStdString();
        return m_process.readLine().trimmed().toStdString();
    }

    QProcess m_process;
};

class TwoGamesTest : public testing::Test {
protected:
    std::filesystem::path File() const { return dir / "hs.dat"; }
    void WriteTable(const std::vector<std::pair<std::string, int>>& rows) {
        std::string bytes;
        for (const auto& [name, score] : rows)
            bytes += Record(cp1251::FromUtf8(name), score);
        WriteBytes(File(), bytes);
    }
    std::vector<std::string> Names() const {
        HighScores t(File());
        EXPECT_TRUE(t.LoadScores().Ok());
        std::vector<std::string> names;
        for (const ScoreEntry& e : t.Scores())
            names.push_back(e.Name + " " + std::to_string(e.Score));
        return names;
    }

    TempDir dir;
};

// A's name box is open on the last row; B's equal score waits for it, then
// pushes A's named row out, and B keeps the default name.
TEST_F(TwoGamesTest, AnEqualScoreWaitsForTheNameThenGoesAbove) {
    WriteTable({{"R50", 50}, {"R40", 40}, {"R30", 30}, {"R20", 20}, {"R10", 10}});
    Game a(File()), b(File());
    ASSERT_EQ(a.Ask("record 11"), "row 4");
    const std::string before = ReadBytes(File());
    EXPECT_EQ(b.Ask("record 11"), "waiting");
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_EQ(a.Ask("name Alice"), "row 4");
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"R50 50", "R40 40", "R30 30", "R20 20", "Alice 11"}));
    ASSERT_EQ(b.Ask("record 11"), "row 4");
    EXPECT_EQ(b.Ask("name Аноним"), "row 4");
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"R50 50", "R40 40", "R30 30", "R20 20", "Аноним 11"}));
    EXPECT_EQ(ReadBytes(File()).substr(48, 12), Record(cp1251::FromUtf8("Аноним"), 11));
}

// B names its row and plays again to the same score while A's player still
// types: A's name goes to A's row, and each of B's to its own.
TEST_F(TwoGamesTest, AGameThatPlaysAgainNeverTakesTheOthersRow) {
    WriteTable({{"R50", 50}, {"R40", 40}, {"R12", 12}, {"R11", 11}, {"Old", 11}});
    Game a(File()), b(File());
    ASSERT_EQ(a.Ask("record 11"), "row 3");
    EXPECT_EQ(b.Ask("record 11"), "waiting");
    EXPECT_EQ(b.Ask("record 11"), "waiting"); // and again, as its window asks
    EXPECT_EQ(a.Ask("name Alice"), "row 3");
    ASSERT_EQ(b.Ask("record 11"), "row 3");
    EXPECT_EQ(b.Ask("name Bob"), "row 3");
    ASSERT_EQ(b.Ask("record 11"), "row 3");
    EXPECT_EQ(a.Ask("record 11"), "waiting");
    EXPECT_EQ(b.Ask("name Bob2"), "row 3");
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"R50 50", "R40 40", "R12 12", "Bob2 11", "Bob 11"}));
}

// A program that keeps to the bare file format stores a better score while
// A's player types: A's row has moved down one, and the name goes there.
TEST_F(TwoGamesTest, ABareProgramsScoreInBetweenMovesTheNameWithTheRow) {
    WriteTable({{"R50", 50}, {"R40", 40}, {"R30", 30}, {"Old", 11}, {"R5", 5}});
    Game a(File());
    ASSERT_EQ(a.Ask("record 11"), "row 3");
    BareScoreGame bare(File());
    bare.WaitForTheClock();
    ASSERT_EQ(bare.Add(45), 1);
    EXPECT_EQ(a.Ask("name Alice"), "row 4");
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"R50 50", "Аноним 45", "R40 40", "R30 30", "Alice 11"}));
}

// A game that dies while its player types lets go of the table: the other
// one stores at once, and the dead game's score stays under the default name.
TEST_F(TwoGamesTest, AGameThatDiesLetsGoOfTheTable) {
    Game a(File()), b(File());
    ASSERT_EQ(a.Ask("record 11"), "row 0");
    EXPECT_EQ(b.Ask("record 9"), "waiting");
    a.Kill();
    ASSERT_EQ(b.Ask("record 9"), "row 1");
    EXPECT_EQ(b.Ask("name Bob"), "row 1");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Аноним 11", "Bob 9", "Конь Огонь 5", "Слон 4",
                                                 "Ладья 3"}));
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--play-scores")
        return PlayScores(argv[2]);
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
