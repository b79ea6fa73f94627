#pragma once
// A control's place on a page in client pixels, as the window-free page models compute it.
struct PageRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    PageRect() = default;
    PageRect(int x, int y, int w, int h) : x(x), y(y), w(w), h(h) {}
    bool operator==(const PageRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    bool operator!=(const PageRect& o) const { return !(*this == o); }
};
