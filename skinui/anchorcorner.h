#pragma once
// Where one corner of an anchored rectangle lies in a client area of width W and height H, by its anchor
// mode: 0 (x, y) from the left and top edges, 1 (W - x, y) x from the right edge, 2 (x, H - y) y from the
// bottom edge, 3 (W - x, H - y) from the right and bottom edges. Window-free (also tested natively).
// Returns false for any other mode and leaves the outputs unchanged.
inline bool AnchorCorner(int mode, int x, int y, int width, int height, int& cornerX, int& cornerY)
{
    switch (mode) {
    case 0: cornerX = x; cornerY = y; return true;
    case 1: cornerX = width - x; cornerY = y; return true;
    case 2: cornerX = x; cornerY = height - y; return true;
    case 3: cornerX = width - x; cornerY = height - y; return true;
    default: return false;
    }
}
