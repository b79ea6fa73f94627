#pragma once
// CLayout4Lamps: the rows of indicator lamps of a layout-4 page (the overview's three, the pack status
// page's four): one small push button per row and module, made at run time with id firstId + 96 row +
// module (CLayout4Lamp), shown over the page's module window and spread evenly across a fixed span. Owned by the page
// (the buttons are deleted with it); GUI thread.
//
// Under Wine a lamp's repaint costs the GUI thread about half a millisecond and a page has up to 384 of
// them, so lamps are touched only when something about them changes: Place moves and shows just the
// lamps whose place or visibility changes (in one batch of window moves), Show sets a lamp's pictures
// only when its flag differs from what it shows. A changed lamp is invalidated and painted with the page.
#include <cstdint>
#include <memory>

#include "pelloran/customer/layout4modules.h"
#include "pelloran/customer/layout4window.h"
#include "pelloran/customer/layout4lamp.h"

class CLayout4Lamps {
public:
    enum { kMaxRows = 4 };
    struct Geometry {
        int left;      // x of the window's first lamp
        double span;   // from the first lamp's x to the last one's
        int top;       // y of row 0
        int rowStep;   // from a row to the next
        int size;      // lamps are size x size
    };

    CLayout4Lamps(int rows, const Geometry& geometry) : m_rows(rows < kMaxRows ? rows : kMaxRows), m_geometry(geometry) {}

    // Makes the lamps (children of `page`, all four states `picture`, the page's back-buffer DC behind
    // them) and places them over `window`.
    void Create(CWnd* page, HDC backDC, unsigned firstId, const char* picture, const CLayout4Window& window);
    // Shows the lamps of the modules of `window`, each at its place, and hides the others.
    void Place(const CLayout4Window& window);
    // Lamp (row, module): green pictures when `on`, black ones when not.
    void Show(int row, int module, bool on);

    CSkinButton* Lamp(int row, int module) const { return m_lamps[row][module].get(); }
    bool On(int row, int module) const { return m_shown[row][module] == 1; }

private:
    int m_rows;
    Geometry m_geometry;
    std::unique_ptr<CLayout4Lamp> m_lamps[kMaxRows][kLayout4Modules];
    int8_t m_shown[kMaxRows][kLayout4Modules] = {};  // CLayout4Parts::LampState, set at Create
    int m_x[kLayout4Modules] = {};                   // where each module's lamps stand; -1 hidden
};
