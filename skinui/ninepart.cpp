#include "skinui/ninepart.h"

namespace {

// Appends the piece given by two (left, top, right, bottom) rectangles when both are non-empty.
void Add(NinePartPiece* pieces, int& n, int dl, int dt, int dr, int db, int sl, int st, int sr, int sb)
{
    if (dr - dl <= 0 || db - dt <= 0 || sr - sl <= 0 || sb - st <= 0)
        return;
    pieces[n++] = NinePartPiece{dl, dt, dr - dl, db - dt, sl, st, sr - sl, sb - st};
}

}  // namespace

int CalcNinePartPieces(int x, int y, int cx, int cy, int l, int t, int r, int b, int W, int H,
                       NinePartPiece pieces[9])
{
    int n = 0;
    Add(pieces, n, x, y, x + l, y + t, 0, 0, l, t);                                   // top-left corner
    Add(pieces, n, x, y + t, x + l, y + cy - b, 0, t, l, H - b);                      // left edge
    Add(pieces, n, x + l, y, x + cx - r, y + t, l, 0, W - r, t);                      // top edge
    Add(pieces, n, x + cx - r, y, x + cx, y + t, W - r, 0, W, t);                     // top-right corner
    Add(pieces, n, x + cx - r, y + t, x + cx, y + cy - b, W - r, t, W, H - b);        // right edge
    Add(pieces, n, x + l, y + cy - b, x + cx - r, y + cy, l, H - b, W - r, H);        // bottom edge
    Add(pieces, n, x + cx - r, y + cy - b, x + cx, y + cy, W - r, H - b, W, H);       // bottom-right corner
    Add(pieces, n, x, y + cy - b, x + l, y + cy, 0, H - b, l, H);                     // bottom-left corner
    Add(pieces, n, x + l, y + t, x + cx - r, y + cy - b, l, t, W - r, H - b);         // centre
    return n;
}

int CalcFramePieces(int x, int y, int w, int h, int l, int t, int r, int b, int W, int H, NinePartPiece pieces[4])
{
    int n = 0;
    Add(pieces, n, x, y + t, x + l, y + h - b, 0, t, l, H - b);              // left column
    Add(pieces, n, x, y, x + w, y + t, l, 0, W - r, t);                      // top row
    Add(pieces, n, x + w - r, y + t, x + w, y + h - b, W - r, t, W, H - b);  // right column
    Add(pieces, n, x, y + h - b, x + w, y + h, l, H - b, W - r, H);          // bottom row
    return n;
}
