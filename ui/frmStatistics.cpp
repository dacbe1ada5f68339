#include "frmStatistics.h"

#include "GameHistory.h"
#include "HistoryCsv.h"
#include "HistoryGamesModel.h"
#include "HistoryTexts.h"
#include "Looks.h"
#include "SizeMemoDelegate.h"
#include "frmReplay.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

const QStringList frmStatistics::SizeHeaders = {
    QStringLiteral("Доска"),
    QStringLiteral("Игр"),
    QStringLiteral("Обходов"),
    QStringLiteral("Доля обходов"),
    QStringLiteral("Лучшее время"),
    QStringLiteral("Медиана времени"),
    QStringLiteral("Лучшее покрытие"),
    QStringLiteral("Серия обходов"),
    QStringLiteral("Лучшая серия"),
    QStringLiteral("Игр с помощью"),
    QStringLiteral("Обходов с помощью"),
    QStringLiteral("Не доиграно"),
};
const QString frmStatistics::ResetQuestion =
    QStringLiteral("Сбросить историю игр? Статистика начнётся заново, а прежняя история "
                   "останется в запасном файле рядом с ней.");
const QString frmStatistics::NoGamesText = QStringLiteral("Сыгранных игр пока нет.");

namespace {
frmStatistics::SaveDialog& Dialog() {
    static frmStatistics::SaveDialog dialog;
    return dialog;
}

QString PlatformSaveDialog(QWidget* parent, const QString& suggested) {
    QFileDialog d(parent, QStringLiteral("Сохранить историю"), suggested,
                  QStringLiteral("Таблица CSV (*.csv)"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QStringLiteral("csv"));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().front();
}

QString PathText(const std::filesystem::path& p) {
    // UTF-16 on every platform: the wide form depends on the locale on Linux.
    return QDir::toNativeSeparators(QString::fromStdU16String(p.u16string()));
}

void Configure(QTableView* t, const QString& name) {
    t->setAccessibleName(name);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setTabKeyNavigation(false); // Tab goes on to the next control
    t->verticalHeader()->hide();
    t->horizontalHeader()->setHighlightSections(false);
    t->setWordWrap(false);
}
} // namespace

void frmStatistics::SetSaveDialog(SaveDialog dialog) {
    Dialog() = std::move(dialog);
}

frmStatistics::frmStatistics(QWidget& owner, int w, int h)
    : QDialog(&owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_width(w), m_height(h) {
    setWindowTitle(QStringLiteral("Статистика"));
    setFont(Looks::WindowFont());
    setModal(true);

    lblSizes = new QLabel(QStringLiteral("По размерам доски (подсказки и отмены ходов в лучшие "
                                         "показатели не входят, такие игры считаются отдельно):"),
                          this);
    lblSizes->setWordWrap(true);
    tblSizes = new QTableWidget(0, int(SizeHeaders.size()), this);
    tblSizes->setHorizontalHeaderLabels(SizeHeaders);
    Configure(tblSizes, QStringLiteral("По размерам доски"));
    const QString aided = QStringLiteral("с подсказкой или отменой хода");
    tblSizes->horizontalHeaderItem(9)->setToolTip(QStringLiteral("Игры ") + aided);
    tblSizes->horizontalHeaderItem(10)->setToolTip(QStringLiteral("Обходы ") + aided);
    tblSizes->horizontalHeaderItem(11)->setToolTip(QStringLiteral("Игры, начатые заново"));
    lblSizes->setBuddy(tblSizes);

    lblGames = new QLabel(QStringLiteral("Игры, последняя первой:"), this);
    m_games = new HistoryGamesModel(this);
    tblGames = new QTableView(this);
    tblGames->setModel(m_games);
    m_gamesDelegate = new SizeMemoDelegate(tblGames);
    tblGames->setItemDelegate(m_gamesDelegate);
    Configure(tblGames, QStringLiteral("Игры"));
    lblGames->setBuddy(tblGames);

    lblNote = new QLabel(this);
    lblNote->setWordWrap(true);

    cmdReplay = new QPushButton(QStringLiteral("Повтор"), this);
    cmdReplay->setEnabled(false);
    // Offered once a game is chosen: the games table takes its first row
    // as it gets the focus.
    connect(tblGames->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { cmdReplay->setEnabled(SelectedGame().has_value()); });
    connect(tblGames, &QAbstractItemView::doubleClicked, this, &frmStatistics::cmdReplay_Click);
    connect(cmdReplay, &QPushButton::clicked, this, &frmStatistics::cmdReplay_Click);
    cmdSave = new QPushButton(QStringLiteral("Сохранить как…"), this);
    cmdReset = new QPushButton(QStringLiteral("Сбросить"), this);
    cmdClose = new QPushButton(QStringLiteral("Закрыть"), this);
    for (QPushButton* b : {cmdReplay, cmdSave, cmdReset})
        b->setAutoDefault(false);
    cmdClose->setDefault(true);
    connect(cmdSave, &QPushButton::clicked, this, &frmStatistics::cmdSave_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmStatistics::cmdReset_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdReplay);
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdReset);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSizes);
    layout->addWidget(tblSizes, 1);
    layout->addWidget(lblGames);
    layout->addWidget(tblGames, 2);
    layout->addWidget(lblNote);
    layout->addLayout(buttons);

    Reload();

    // Wide enough for every column of the figures, within the screen. The
    // games' columns fit the rows a view measures (the first thousand), so
    // that a long history costs no more here than a thousand games, each
    // text of a column measured once.
    // The figures' headers wrap: each column is as wide as its widest
    // figure or the longest word of its header.
    QHeaderView* top = tblSizes->horizontalHeader();
    top->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment::fromInt(Qt::TextWordWrap));
    const QFontMetrics fm(top->font());
    top->setMinimumHeight(2 * fm.lineSpacing() + fm.height() / 2 + 4);
    const QFontMetrics cellFm(tblSizes->font());
    for (int c = 0; c < tblSizes->columnCount(); ++c) {
        int need = 0;
        for (int r = 0; r < tblSizes->rowCount(); ++r)
            need = qMax(need, cellFm.horizontalAdvance(tblSizes->item(r, c)->text()) +
                                  2 * cellFm.averageCharWidth());
        for (const QString& word : SizeHeaders[c].split(QLatin1Char(' ')))
            need = qMax(need, fm.horizontalAdvance(word) + 2 * fm.averageCharWidth());
        tblSizes->setColumnWidth(c, need);
    }
    m_gamesDelegate->BeginMeasuring();
    tblGames->resizeColumnsToContents();
    m_gamesDelegate->EndMeasuring();
    int wide = 2 * tblSizes->frameWidth() + tblSizes->verticalScrollBar()->sizeHint().width() +
               fm.averageCharWidth();
    for (int c = 0; c < tblSizes->columnCount(); ++c)
        wide += tblSizes->columnWidth(c);
    const QMargins m = layout->contentsMargins();
    int room = 1000;
    if (const QScreen* screen = owner.screen())
        room = screen->availableGeometry().width() - 40;
    layout->activate();
    // The size it will show at, so that it is centred as it shows.
    resize(QSize(qMin(wide + m.left() + m.right(), room), 480).expandedTo(minimumSizeHint()));
    Looks::CentreOn(this, owner);
    tblSizes->setFocus(Qt::OtherFocusReason);
}

void frmStatistics::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (parentWidget())
        Looks::CentreOn(this, *parentWidget());
    // The keys start in the figures, whichever way the window system hands
    // the focus on as it activates the window.
    tblSizes->setFocus(Qt::OtherFocusReason);
}

void frmStatistics::Reload() {
    HistoryFile::Contents contents;
    const ScoreFileStatus st = GameHistory::Open().Load(&contents);
    m_figures = ComputeStatistics(contents.records, m_width, m_height);
    m_games->SetGames(std::move(contents.records));
    FillSizes();

    QStringList notes;
    if (!st.Ok())
        notes << QStringLiteral("Историю не удалось прочитать: %1.")
                     .arg(QString::fromStdString(st.reason));
    else if (m_games->Games().empty())
        notes << NoGamesText;
    if (contents.skipped > 0)
        notes << QStringLiteral("Повреждённых записей пропущено: %1.").arg(contents.skipped);
    if (const auto& failed = GameHistory::LastFailure(); !failed.Ok())
        notes << QStringLiteral("Не удалось записать игру в историю: %1.")
                     .arg(QString::fromStdString(failed.reason));
    lblNote->setText(notes.join(QLatin1Char(' ')));
    lblNote->setVisible(!notes.isEmpty());

    std::error_code ec;
    cmdReset->setEnabled(std::filesystem::exists(GameHistory::File(), ec));
    cmdSave->setEnabled(!m_games->Games().empty());
    cmdReplay->setEnabled(SelectedGame().has_value());
    // No current cell is set here: a table takes its first one as it gets
    // the focus, so that a screen reader hears the table, then the cell,
    // and nothing of a table the player is not in.
}

void frmStatistics::FillSizes() {
    using namespace HistoryTexts;
    tblSizes->setRowCount(int(m_figures.size()));
    for (int row = 0; row < int(m_figures.size()); ++row) {
        const SizeStatistics& s = m_figures[std::size_t(row)];
        const QString cells[] = {
            Size(s.width, s.height),
            Count(s.games),
            Count(s.tours),
            Percent(s.TourShareTenths()),
            Seconds(s.bestTourSeconds),
            Seconds(s.medianTourSeconds),
            Percent(s.BestCoveredTenths()),
            Count(s.currentRun),
            Count(s.longestRun),
            Count(s.aidedGames),
            Count(s.aidedTours),
            Count(s.left),
        };
        for (int c = 0; c < int(std::size(cells)); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                          : Qt::AlignRight | Qt::AlignVCenter);
            tblSizes->setItem(row, c, item);
        }
    }
}

void frmStatistics::cmdReplay_Click() {
    const auto game = SelectedGame();
    if (!game)
        return;
    // A game left has no result of its own: its seconds and aids as they
    // stood when it was left.
    const GameResult result{game->Width(), game->Height(), game->Steps(), game->seconds,
                            game->GetAids()};
    frmReplay::Open(*this, game->game, result);
}

std::optional<GameRecord> frmStatistics::SelectedGame() const {
    const QModelIndex at = tblGames->currentIndex();
    if (!at.isValid() || at.row() >= m_games->rowCount())
        return std::nullopt;
    return m_games->GameAt(at.row());
}

void frmStatistics::cmdSave_Click() {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested =
        QDir(docs.isEmpty() ? QDir::homePath() : docs).filePath(QStringLiteral("История игр.csv"));
    const QString file = Dialog() ? Dialog()(this, suggested) : PlatformSaveDialog(this, suggested);
    if (file.isEmpty())
        return;
    const std::string text = HistoryCsv::Text(m_games->Games());
    QSaveFile out(file);
    const bool ok = out.open(QIODevice::WriteOnly) &&
                    out.write(text.data(), qint64(text.size())) == qint64(text.size()) &&
                    out.commit();
    if (!ok) {
        QMessageBox(QMessageBox::Critical, Looks::AppTitle,
                    QStringLiteral("Не удалось сохранить историю в файл %1: %2")
                        .arg(QDir::toNativeSeparators(file), out.errorString()),
                    QMessageBox::Ok, this)
            .exec();
        return;
    }
    QMessageBox(QMessageBox::Information, Looks::AppTitle,
                QStringLiteral("История сохранена в файл %1").arg(QDir::toNativeSeparators(file)),
                QMessageBox::Ok, this)
        .exec();
}

void frmStatistics::cmdReset_Click() {
    QMessageBox ask(QMessageBox::Question, Looks::AppTitle, ResetQuestion, QMessageBox::NoButton,
                    this);
    QPushButton* yes = ask.addButton(QStringLiteral("Сбросить"), QMessageBox::DestructiveRole);
    QPushButton* no = ask.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    ask.setDefaultButton(no);
    ask.setEscapeButton(no);
    ask.exec();
    if (ask.clickedButton() != yes)
        return;
    std::filesystem::path backup;
    const ScoreFileStatus st = GameHistory::Open().MoveAside(GameHistory::Now(), &backup);
    Reload();
    if (!st.Ok()) {
        QMessageBox(QMessageBox::Critical, Looks::AppTitle,
                    QStringLiteral("Историю не удалось сбросить: %1")
                        .arg(QString::fromStdString(st.reason)),
                    QMessageBox::Ok, this)
            .exec();
        return;
    }
    QMessageBox(QMessageBox::Information, Looks::AppTitle,
                backup.empty() ? QStringLiteral("История пуста.")
                               : QStringLiteral("История сброшена. Прежняя сохранена в файле %1")
                                     .arg(PathText(backup)),
                QMessageBox::Ok, this)
        .exec();
}
