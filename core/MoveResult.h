#pragma once

// What a button release over the board did, as GameController::SurfaceMouseUp
// reports it to the view.
enum class MoveResult {
    Ignored, // not the left button, no game, beyond the board, or the game is over
    Refused, // the left button on a cell the knight cannot go to: nothing painted
    Placed,  // the knight went there and the game goes on
    Ended,   // the knight went there and no move is left: the game is over
};
