#include "HistoryCsv.h"

namespace HistoryCsv {

std::string CellName(Cell c, int height) {
    return std::string(1, char('A' + c.x)) + std::to_string(height - c.y);
}

namespace {
const char* OutcomeText(GameRecord::Outcome o) {
    switch (o) {
    case GameRecord::Outcome::Tour:
        return "обход";
    case GameRecord::Outcome::Stuck:
        return "тупик";
    case GameRecord::Outcome::Left:
        break;
    }
    return "не доиграна";
}
const char* YesNo(bool b) {
    return b ? "да" : "нет";
}
} // namespace

// No field needs quoting: none holds a comma, a quote or a line break.
std::string Text(const std::vector<GameRecord>& history) {
    std::string out = "\xEF\xBB\xBF"
                      "Дата и время,Ширина,Высота,Итог,Ходов,Секунд,Очки,Подсказка,Отмена "
                      "ходов,Ходы\r\n";
    for (const GameRecord& r : history) {
        out += r.when.Text();
        out += ',' + std::to_string(r.Width()) + ',' + std::to_string(r.Height()) + ',';
        out += OutcomeText(r.outcome);
        out += ',' + std::to_string(r.Steps()) + ',' + std::to_string(r.seconds) + ',';
        if (const auto score = r.Score())
            out += std::to_string(*score);
        out += ',';
        out += YesNo(r.GetAids().hint);
        out += ',';
        out += YesNo(r.GetAids().undo);
        out += ',';
        const auto& path = r.game.Placements();
        for (int i = 0; i < r.Steps(); ++i) {
            if (i > 0)
                out += ' ';
            out += CellName(path[std::size_t(i)], r.Height());
        }
        out += "\r\n";
    }
    return out;
}

} // namespace HistoryCsv
