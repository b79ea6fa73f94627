#pragma once
// The close (IDCANCEL) and minimise (3602) picture buttons that the frameless shell windows make at run
// time in their top right corner. The owner maps 3602 to its minimise and IDCANCEL to its close.
#include "skinui/skinbutton.h"

class CaptionButtons {
public:
    // Makes both buttons on `parent` (close 39 x 20, minimise 28 x 20), drawn over its back buffer.
    void Create(CWnd* parent, HDC backDC);
    // Close at width - its width - 1, minimise at width - its width - `miniOffset`, both at y = 0.
    void Layout(int clientWidth, int miniOffset);
    bool IsCreated() const { return m_close.m_hWnd != NULL; }

private:
    CSkinButton m_close;
    CSkinButton m_minimize;
};
