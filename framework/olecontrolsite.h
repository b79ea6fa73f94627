#pragma once
// COleControlSite: the container side of one ActiveX control made by CWnd::CreateControl. It is the
// control's client site, in-place site and in-place frame; it creates the control by class id, activates it
// in place on the parent window, and keeps its IDispatch for CWnd::InvokeHelper and CWnd::SetProperty.
//
// The CWnd that made the control stands for the control's own window (subclassed, as any CWnd). The site
// belongs to that CWnd: it follows the window's moves (SetObjectRects), and it lets go of the control when
// the window has had WM_NCDESTROY (the control has then seen its window end) or when the CWnd goes,
// whichever comes first. GUI thread only; OLE is initialised on it on first use.
#include "framework/afx.h"
#include <ole2.h>
#include <oleauto.h>
#include <ocidl.h>

// Parameter types of InvokeHelper and SetProperty, as strings of VARTYPE bytes: VTS_I4 VTS_BSTR is
// "\x03\x08". A VTS_BSTR argument is passed as an 8-bit LPCSTR (GBK), a VTS_I4 as long, VTS_BOOL as BOOL.
#define VTS_NONE ""
#define VTS_I4 "\x03"
#define VTS_BSTR "\x08"
#define VTS_BOOL "\x0B"

class COleControlSite final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
public:
    COleControlSite();

    // Creates the control of `clsid` and activates it in place inside `parent` at `rect` (parent client
    // coordinates). False, with nothing left behind, when the class is not registered, cannot be made or
    // makes no window.
    bool CreateControl(REFCLSID clsid, HWND parent, const RECT& rect);
    HWND ControlWindow() const { return m_controlWnd; }
    IUnknown* ControlUnknown() const { return m_object; }

    // Calls a member of the control's IDispatch; arguments as described by `paramInfo` (VTS_...).
    // S_OK or the failure (no dispatch interface, an unknown parameter type, the control's own).
    HRESULT InvokeHelperV(DISPID id, WORD flags, VARTYPE vtRet, void* ret, const BYTE* paramInfo, va_list args);

    // The control's window has moved or changed size: tell the control.
    void OnWindowPosChanged();
    // Deactivates, closes and releases the control; the site itself goes when the control lets go of it.
    void ReleaseControl();

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IOleClientSite
    STDMETHODIMP SaveObject() override;
    STDMETHODIMP GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
    STDMETHODIMP GetContainer(IOleContainer** container) override;
    STDMETHODIMP ShowObject() override;
    STDMETHODIMP OnShowWindow(BOOL show) override;
    STDMETHODIMP RequestNewObjectLayout() override;
    // IOleWindow (of the in-place site and the frame): the parent window
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL enterMode) override;
    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override;
    STDMETHODIMP OnInPlaceActivate() override;
    STDMETHODIMP OnUIActivate() override;
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT posRect,
                                  LPRECT clipRect, LPOLEINPLACEFRAMEINFO frameInfo) override;
    STDMETHODIMP Scroll(SIZE extent) override;
    STDMETHODIMP OnUIDeactivate(BOOL undoable) override;
    STDMETHODIMP OnInPlaceDeactivate() override;
    STDMETHODIMP DiscardUndoState() override;
    STDMETHODIMP DeactivateAndUndo() override;
    STDMETHODIMP OnPosRectChange(LPCRECT posRect) override;
    // IOleInPlaceUIWindow and IOleInPlaceFrame: no tool space, menus or accelerators to share
    STDMETHODIMP GetBorder(LPRECT border) override;
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS widths) override;
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS widths) override;
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) override;
    STDMETHODIMP InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) override;
    STDMETHODIMP SetMenu(HMENU shared, HOLEMENU olemenu, HWND activeObject) override;
    STDMETHODIMP RemoveMenus(HMENU shared) override;
    STDMETHODIMP SetStatusText(LPCOLESTR text) override;
    STDMETHODIMP EnableModeless(BOOL enable) override;
    STDMETHODIMP TranslateAccelerator(LPMSG msg, WORD id) override;

private:
    ~COleControlSite();
    void CurrentRects(RECT* pos, RECT* clip) const;

    LONG m_refs;
    HWND m_parent;
    HWND m_controlWnd;
    RECT m_rect;
    bool m_inPlace;
    bool m_moving;
    IOleObject* m_object;
    IOleInPlaceObject* m_inPlaceObject;
    IDispatch* m_dispatch;
};
