#pragma once

#include "GameRecord.h"

#include <QString>

#include <optional>

// How the statistics window writes the history's figures for the player.
namespace HistoryTexts {

// "8 × 8"
QString Size(int w, int h);
// "65 с", "15,5 с"; "—" for none.
QString Seconds(std::optional<double> s);
// Per mille as per cent with one decimal: "66,6 %"; "—" for none.
QString Percent(std::optional<int> tenths);
// A count; "—" for none.
QString Count(std::optional<int> n);
// "26.12.2026 09:41:14", the local time the game was recorded.
QString When(const RecordTime& t);
// "обход", "тупик", "не доиграна"
QString Outcome(GameRecord::Outcome o);
// "подсказка", "отмена ходов", "подсказка, отмена ходов", "нет"
QString AidsUsed(const Aids& a);

} // namespace HistoryTexts
