#pragma once

#include <sstream>
#include <string>
#include <vector>

// A position the solver benchmarks ask about: the board, its visited cells
// (indexed x + y * w) and the knight, which stands on a visited cell.
struct BenchPosition {
    int w = 0, h = 0;
    std::vector<bool> visited;
    int kx = -1, ky = 0;
};

// One line: "w h kx ky" and the rows joined by '/', '#' visited, 'N' the
// knight, '.' free; Parse reads it back (false on anything else).
inline std::string Line(const BenchPosition& p) {
    std::string s = std::to_string(p.w) + ' ' + std::to_string(p.h) + ' ' + std::to_string(p.kx) +
                    ' ' + std::to_string(p.ky) + ' ';
    for (int y = 0; y < p.h; ++y) {
        if (y > 0)
            s += '/';
        for (int x = 0; x < p.w; ++x)
            s += x == p.kx && y == p.ky ? 'N' : p.visited[std::size_t(x + y * p.w)] ? '#' : '.';
    }
    return s;
}

inline bool Parse(const std::string& line, BenchPosition& p) {
    std::istringstream in(line);
    std::string rows;
    if (!(in >> p.w >> p.h >> p.kx >> p.ky >> rows) || p.w < 3 || p.w > 16 || p.h < 3 || p.h > 16)
        return false;
    p.visited.clear();
    for (char c : rows) {
        if (c == '/')
            continue;
        if (c != '#' && c != 'N' && c != '.')
            return false;
        p.visited.push_back(c != '.');
    }
    return p.visited.size() == std::size_t(p.w * p.h) && p.kx >= 0 && p.kx < p.w && p.ky >= 0 &&
           p.ky < p.h && p.visited[std::size_t(p.kx + p.ky * p.w)];
}
