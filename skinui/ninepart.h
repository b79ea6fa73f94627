#pragma once
// Geometry of nine-part and frame drawing, without any window: which part of a picture (source) goes to
// which part of the destination. Rectangles are (x, y, width, height). Window-free, so it is also tested
// natively.

struct NinePartPiece {
    int x, y, cx, cy;  // destination
    int xs, ys, ws, hs;  // source
};

// Nine pieces in drawing order (top-left corner, left edge, top edge, top-right corner, right edge, bottom
// edge, bottom-right corner, bottom-left corner, centre), each kept only when both its destination and its
// source have positive width and height. Destination (x, y, cx, cy), insets l, t, r, b, picture W x H.
// Returns the number of pieces written to `pieces`.
int CalcNinePartPieces(int x, int y, int cx, int cy, int l, int t, int r, int b, int W, int H,
                       NinePartPiece pieces[9]);

// The four borders of the same split (left column, top row, right column, bottom row); the top and bottom
// rows run over the full width. Returns the number of pieces written.
int CalcFramePieces(int x, int y, int w, int h, int l, int t, int r, int b, int W, int H, NinePartPiece pieces[4]);
