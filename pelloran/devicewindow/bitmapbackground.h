#pragma once
// What the device window, its alarm viewer and its tool bar share in painting their backgrounds: a bitmap
// of the program's resources stretched over a rectangle. GUI thread, from their paint handlers.
#include "framework/framework.h"

class BitmapBackground {
public:
    // The whole bitmap `id` stretched onto (x, y, cx, cy) of `dc`; with a `mode` (HALFTONE, ...) under that
    // stretch mode and a brush origin at 0, 0, the DC's mode given back afterwards. Nothing is drawn when
    // the bitmap cannot be loaded.
    static void Stretch(CDC* dc, UINT id, int x, int y, int cx, int cy, int mode = 0);
};
