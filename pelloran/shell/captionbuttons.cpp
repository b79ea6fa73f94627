/*
 * Creates two skinned buttons as children of a frameless window and keeps them at its right edge.
 * Create has to run before Layout has any effect, and the owner calls Layout again whenever its
 * width changes.
 */
#include "pelloran/shell/captionbuttons.h"

#include "pelloran/resource.h"

void CaptionButtons::Create(CWnd* parent, HDC backDC)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
    m_close.Create("", style, CRect(0, 0, 39, 20), parent, IDCANCEL);
    m_close.SetBackImage("res\\Button\\btn_close_normal.png", "res\\Button\\btn_close_highlight.png",
                         "res\\Button\\btn_close_down.png", "res\\Button\\btn_close_normal.png");
    m_close.SetSize(39, 20);
    m_close.SetParentBackDC(backDC);
    m_minimize.Create("", style, CRect(0, 0, 28, 20), parent, IDC_BTN_MINIMIZE);
    m_minimize.SetBackImage("res\\Button\\btn_mini_normal.png", "res\\Button\\btn_mini_highlight.png",
                            "res\\Button\\btn_mini_down.png", "res\\Button\\btn_mini_normal.png");
    m_minimize.SetSize(28, 20);
    m_minimize.SetParentBackDC(backDC);
}

void CaptionButtons::Layout(int clientWidth, int miniOffset)
{
    // A WM_SIZE can reach the owner before it has called Create; there is nothing to move then.
    if (!IsCreated())
        return;
    // In a client area 400 wide the close button starts at x = 360. SWP_NOSIZE makes the zero
    // sizes ignored.
    m_close.SetWindowPos(NULL, clientWidth - 39 - 1, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_minimize.SetWindowPos(NULL, clientWidth - 28 - miniOffset, 0, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
