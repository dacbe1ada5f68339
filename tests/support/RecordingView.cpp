#include "RecordingView.h"

#include "Board.h"

#include <stdexcept>
#include <utility>

void RecordingView::Log(std::string call) {
    if (logCalls)
        calls.push_back(std::move(call));
}

void RecordingView::LayOut(int w, int h) {
    Log("LayOut " + std::to_string(w) + " " + std::to_string(h));
    width = w;
    height = h;
    pictures.assign(static_cast<std::size_t>(w * h), -1);
}

void RecordingView::PaintCell(int x, int y, CellPicture picture) {
    Log("PaintCell " + std::to_string(x) + " " + std::to_string(y) + " " +
        std::to_string(picture.Index()));
    if (x < 0 || x >= width || y < 0 || y >= height)
        throw std::out_of_range("PaintCell outside the board");
    if ((picture.parity != 0 && picture.parity != 1) || picture.Index() < 0 ||
        picture.Index() >= CellPictureCount || PictureNumbered(picture.Index()) != picture)
        throw std::out_of_range("PaintCell with no such picture");
    pictures[static_cast<std::size_t>(x + y * width)] = picture.Index();
}

void RecordingView::SetSurfaceEnabled(bool on) {
    Log(std::string("SetSurfaceEnabled ") + (on ? "1" : "0"));
    surfaceEnabled = on;
}

void RecordingView::SetTickRunning(bool on) {
    Log(std::string("SetTickRunning ") + (on ? "1" : "0"));
    tickRunning = on;
}

void RecordingView::SetSettingsItemEnabled(bool on) {
    Log(std::string("SetSettingsItemEnabled ") + (on ? "1" : "0"));
    settingsEnabled = on;
}

void RecordingView::ShowSeconds(int n) {
    Log("ShowSeconds " + std::to_string(n));
    seconds = n;
}

void RecordingView::ShowSteps(int n) {
    Log("ShowSteps " + std::to_string(n));
    steps = n;
}

void RecordingView::ShowInfo(const std::string& text) {
    Log("ShowInfo " + text);
    infos.push_back(text);
}

void RecordingView::SetMainWindowEnabled(bool on) {
    Log(std::string("SetMainWindowEnabled ") + (on ? "1" : "0"));
    mainWindowEnabled = on;
}

bool RecordingView::RecordScore(std::int16_t score) {
    Log("RecordScore " + std::to_string(score));
    recordedScores.push_back(score);
    return recordResult;
}

namespace {
char KindLetter(CellKind kind) {
    switch (kind) {
    case CellKind::Plain:
        return '.';
    case CellKind::Visited:
        return 'x';
    case CellKind::Piece:
        return 'K';
    case CellKind::Hint:
        return '*';
    }
    return '?';
}
} // namespace

std::string RecordingView::Screen() const {
    std::string s;
    for (int y = 0; y < height; ++y) {
        if (y > 0)
            s += '/';
        for (int x = 0; x < width; ++x) {
            const int p = pictures[static_cast<std::size_t>(x + y * width)];
            if (p < 0) {
                s += '?';
                continue;
            }
            const CellPicture picture = PictureNumbered(p);
            if (picture.parity != Board::Parity(x, y))
                s += '!';
            else
                s += KindLetter(picture.kind);
        }
    }
    return s;
}

std::vector<std::string> RecordingView::TakeCalls() {
    return std::exchange(calls, {});
}
