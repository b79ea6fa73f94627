#pragma once
// CFlashControl: the Flash player (an ActiveX control of another vendor, created by its class id) inside a
// skinned dialog, so that a window description can show an animation. Made by the description builder for
// the element "Flash"; no dialog makes one in code. The player itself is never shipped: on a machine
// without it Create fails and the builder drops the element.
//
// Description attributes, besides the common ones of iskincontrol.h (each takes effect when applied):
//   "path"         movie file: the program's folder, a backslash and the value (an absolute value too);
//                  loaded into layer 0 (load movie, dispatch id 142), then played (112). A composed path
//                  longer than 259 characters is refused: nothing is loaded or played.
//   "transparent"  "true": window mode "Transparent" (133); any other value does nothing.
//   "pos"          stored as the common attribute, and the window is moved to it at once.
// The common attribute "trans" is unrelated: it only marks the control transparent for the skin.
#include "framework/framework.h"
#include "skinui/iskincontrol.h"

// Draws over the player's window when the paint hook is installed (SetPaintHook).
class IFlashPaintHook {
public:
    virtual void Draw(CDC* dc, int cx, int cy) = 0;

protected:
    ~IFlashPaintHook() = default;
};

class CFlashControl : public CWnd, public ISkinControl {
    DECLARE_DYNCREATE(CFlashControl)
public:
    enum { kDispLoadMovie = 142, kDispPlay = 112, kDispWindowMode = 133, kMaxMoviePath = 259 };
    static const CLSID kPlayerClassId;  // D27CDB6E-AE6D-11CF-96B8-444553540000

    CFlashControl();
    ~CFlashControl() override;

    using CWnd::Create;
    using CWnd::SetFont;
    using ISkinControl::GetFont;
    using ISkinControl::SetFont;

    // The player's window on `parent` (visible, empty rectangle, id 0); FALSE when the player cannot be
    // created. On success this object is the control's owner window.
    BOOL Create(CWnd* parent) override;
    void SetAttribute(LPCSTR name, LPCSTR value) override;

    // Installs FlashWndProc on the player's window (once) and keeps `hook`: right button presses are
    // swallowed, a left button press also posts WM_COMMAND (the control's id) to the parent, painting goes
    // to the hook with the client size. TRUE.
    BOOL SetPaintHook(IFlashPaintHook* hook);

    // The movie path a "path" value gives (empty when it would be longer than 259 characters).
    static CString MoviePath(LPCSTR value);

private:
    static LRESULT CALLBACK FlashWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC m_previousProc;
    bool m_subclassed;
    IFlashPaintHook* m_paintHook;
};
