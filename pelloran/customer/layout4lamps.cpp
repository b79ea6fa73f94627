/*
 * Keeps a grid of lamp buttons in step with the page's module window and the on/off flags. Create
 * must come first: it makes the buttons and resets the two caches, m_x and m_shown, against which
 * Place and Show then decide what to touch.
 */
#include "pelloran/customer/layout4lamps.h"

#include "pelloran/customer/layout4parts.h"

#include <vector>

void CLayout4Lamps::Create(CWnd* page, HDC backDC, unsigned firstId, const char* picture,
                           const CLayout4Window& window)
{
    const int size = m_geometry.size;
    for (int r = 0; r < m_rows; ++r) {
        for (int i = 0; i < kLayout4Modules; ++i) {
            std::unique_ptr<CLayout4Lamp> lamp(new CLayout4Lamp);
            // Without WS_VISIBLE a lamp stays hidden until Place shows it. Row 2, module 5 gets
            // the id firstId + 96 * 2 + 5 = firstId + 197.
            lamp->Create("", WS_CHILD, CRect(0, 0, size, size), page, firstId + kLayout4Modules * r + i);
            lamp->SetButtonType(CSkinButton::TypePush);
            lamp->SetBackImage(picture, picture, picture, picture);
            lamp->SetParentBackDC(backDC);
            lamp->SetSize(size, size);
            m_lamps[r][i] = std::move(lamp);
            // Neither on nor off, so the first Show sets the pictures whichever flag it brings.
            m_shown[r][i] = CLayout4Parts::kLampUnknown;
        }
    }
    for (int& x : m_x)
        x = -1;
    Place(window);
}

void CLayout4Lamps::Place(const CLayout4Window& window)
{
    struct Move {
        HWND lamp;
        int x, y;
        UINT flags;
    };
    std::vector<Move> moves;
    for (int i = 0; i < kLayout4Modules; ++i) {
        const bool inside = i >= window.first && i <= window.last;
        const int x = inside ? window.LampX(i - window.first, m_geometry.left, m_geometry.span) : -1;
        // Comparing x is enough: y is fixed by the row, and -1 stands for hidden.
        if (x == m_x[i])
            continue;
        m_x[i] = x;
        for (int r = 0; r < m_rows; ++r) {
            CLayout4Lamp* lamp = m_lamps[r][i].get();
            // When hiding, SWP_NOMOVE keeps the placeholder x of -1 from being applied as a
            // position.
            if (lamp && lamp->m_hWnd)
                moves.push_back({lamp->m_hWnd, x, m_geometry.top + m_geometry.rowStep * r,
                                 (UINT)(SWP_NOZORDER | SWP_NOACTIVATE | (inside ? SWP_SHOWWINDOW : SWP_HIDEWINDOW | SWP_NOMOVE))});
        }
    }
    const int size = m_geometry.size;
    HDWP batch = moves.empty() ? NULL : ::BeginDeferWindowPos((int)moves.size());
    for (const Move& m : moves)
        if (batch)
            batch = ::DeferWindowPos(batch, m.lamp, NULL, m.x, m.y, size, size, m.flags);
    // A failed DeferWindowPos returns NULL, which ends the batch; the loop below then applies
    // every move again from the start.
    if (batch && ::EndDeferWindowPos(batch))
        return;
    for (const Move& m : moves)  // no batch: one by one
        ::SetWindowPos(m.lamp, NULL, m.x, m.y, size, size, m.flags);
}

void CLayout4Lamps::Show(int row, int module, bool on)
{
    if (row < 0 || row >= m_rows || module < 0 || module >= kLayout4Modules)
        return;
    CLayout4Parts::ShowLamp(m_lamps[row][module].get(), on, m_shown[row][module]);
}
