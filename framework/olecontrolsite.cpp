/*
 * Hosts one in-place ActiveX control. CreateControl makes the object, gives it this site, sizes
 * and activates it, and keeps the interfaces that the other calls use; ReleaseControl undoes that
 * and leaves the site to its reference count. Moves run both ways: OnWindowPosChanged carries a
 * window move to the control, OnPosRectChange grants a rectangle the control asks for, and both
 * share m_rect and the m_moving guard. InvokeHelperV turns a C argument list into VARIANTs for the
 * control's IDispatch and converts the result back.
 */
#include "framework/olecontrolsite.h"

#include <cstring>
#include <vector>

#include "framework/str.h"

namespace {

// OLE on this (GUI) thread, once; it stays initialised for the thread's life, as the controls it made
// may live until the program ends.
bool OleReady()
{
    // A refusal is remembered too, so later calls on the thread fail without trying again.
    // S_FALSE, which OleInitialize returns when OLE was already initialised, counts as ready.
    static thread_local int state = 0;  // 0 not tried, 1 ready, -1 refused
    if (state == 0)
        state = SUCCEEDED(::OleInitialize(NULL)) ? 1 : -1;
    return state == 1;
}

BSTR AnsiToBstr(LPCSTR text)
{
    if (!text)
        text = "";
    // With a length of -1 the count includes the terminator: "abc" gives n = 4. SysAllocStringLen
    // is asked for 3, since it adds the terminator's room itself, and the second conversion can
    // then write all 4.
    int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0);
    if (n <= 0)
        return ::SysAllocString(L"");
    BSTR result = ::SysAllocStringLen(NULL, (UINT)(n - 1));
    if (result)
        ::MultiByteToWideChar(CP_ACP, 0, text, -1, result, n);
    return result;
}

CString BstrToAnsi(BSTR text)
{
    if (!text)
        return CString();
    // The length comes from the BSTR itself, so n counts no terminator; the extra zero byte in the
    // buffer supplies it.
    int n = ::WideCharToMultiByte(CP_ACP, 0, text, (int)::SysStringLen(text), NULL, 0, NULL, NULL);
    std::vector<char> bytes((size_t)n + 1, 0);
    if (n > 0)
        ::WideCharToMultiByte(CP_ACP, 0, text, (int)::SysStringLen(text), bytes.data(), n, NULL, NULL);
    return CString(bytes.data());
}

// Pixels to HIMETRIC (0.01 mm) at the screen's resolution.
SIZEL Himetric(int cx, int cy)
{
    HDC screen = ::GetDC(NULL);
    int dpiX = ::GetDeviceCaps(screen, LOGPIXELSX), dpiY = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(NULL, screen);
    // An inch is 2540 HIMETRIC units: at 96 dpi, 96 pixels become 2540 and 48 become 1270. A
    // resolution read as 0 is replaced by 96, because MulDiv cannot divide by zero.
    SIZEL size = {::MulDiv(cx, 2540, dpiX ? dpiX : 96), ::MulDiv(cy, 2540, dpiY ? dpiY : 96)};
    return size;
}

}  // namespace

// The count starts at 1, which is the creator's own reference; the destructor is private, so the
// site ends through Release.
COleControlSite::COleControlSite()
    : m_refs(1), m_parent(NULL), m_controlWnd(NULL), m_inPlace(false), m_moving(false), m_object(NULL),
      m_inPlaceObject(NULL), m_dispatch(NULL)
{
    ::SetRectEmpty(&m_rect);
}

COleControlSite::~COleControlSite() {}

bool COleControlSite::CreateControl(REFCLSID clsid, HWND parent, const RECT& rect)
{
    // One site holds one control at a time: a second call is refused while m_object is set.
    if (m_object || !parent || !OleReady())
        return false;
    // Both are stored before activation, because the control asks for them through GetWindow and
    // GetWindowContext while DoVerb is still running.
    m_parent = parent;
    m_rect = rect;
    if (FAILED(::CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, IID_IOleObject, (void**)&m_object))) {
        m_object = NULL;
        return false;
    }
    // Starting from 0 means that a control reporting no status gets the default order: InitNew
    // first, the client site afterwards.
    DWORD misc = 0;
    m_object->GetMiscStatus(DVASPECT_CONTENT, &misc);
    // A control with this flag needs its site before InitNew, as it may query the site while
    // initialising.
    if (misc & OLEMISC_SETCLIENTSITEFIRST)
        m_object->SetClientSite(this);
    IPersistStreamInit* persist = NULL;
    if (SUCCEEDED(m_object->QueryInterface(IID_IPersistStreamInit, (void**)&persist)) && persist) {
        persist->InitNew();
        persist->Release();
    }
    if (!(misc & OLEMISC_SETCLIENTSITEFIRST))
        m_object->SetClientSite(this);
    SIZEL extent = Himetric(rect.right - rect.left, rect.bottom - rect.top);
    m_object->SetExtent(DVASPECT_CONTENT, &extent);
    // A successful DoVerb is not enough: the control must also offer IOleInPlaceObject and report
    // a window, or m_controlWnd stays NULL and the test below gives up.
    if (SUCCEEDED(m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, NULL, this, 0, parent, &m_rect)) &&
        SUCCEEDED(m_object->QueryInterface(IID_IOleInPlaceObject, (void**)&m_inPlaceObject)) && m_inPlaceObject)
        m_inPlaceObject->GetWindow(&m_controlWnd);
    if (!m_controlWnd || !::IsWindow(m_controlWnd)) {
        // A windowless control, or one that would not activate: nothing this framework can stand for.
        ReleaseControl();
        return false;
    }
    // IDispatch is optional: without it the control still runs, and InvokeHelperV answers
    // E_NOINTERFACE.
    if (FAILED(m_object->QueryInterface(IID_IDispatch, (void**)&m_dispatch)))
        m_dispatch = NULL;
    return true;
}

void COleControlSite::ReleaseControl()
{
    // A repeated call, or one made by the control while it closes, stops here because m_object is
    // already NULL.
    if (!m_object)
        return;
    // Take our references off first: the control may call back into the site while it closes.
    IOleObject* object = m_object;
    IOleInPlaceObject* inPlace = m_inPlaceObject;
    IDispatch* dispatch = m_dispatch;
    m_object = NULL;
    m_inPlaceObject = NULL;
    m_dispatch = NULL;
    m_controlWnd = NULL;
    if (dispatch)
        dispatch->Release();
    if (inPlace) {
        inPlace->InPlaceDeactivate();
        inPlace->Release();
    }
    object->Close(OLECLOSE_NOSAVE);
    // This makes the control drop its hold on the site; otherwise the two could keep each other
    // alive. From here on only a local pointer is used, so it does not matter if that was the last
    // reference to the site.
    object->SetClientSite(NULL);
    object->Release();
}

void COleControlSite::CurrentRects(RECT* pos, RECT* clip) const
{
    *pos = m_rect;
    // The clip rectangle is the parent's whole client area; the control's own rectangle stands in
    // when that cannot be read.
    if (!::GetClientRect(m_parent, clip))
        *clip = m_rect;
}

void COleControlSite::OnWindowPosChanged()
{
    if (!m_inPlaceObject || m_moving || !m_controlWnd)
        return;
    // GetWindowRect gives screen coordinates, while m_rect is kept in the parent's client
    // coordinates, so both corners are mapped. With the parent's client origin at (100, 50), a
    // window at (110, 70) gets left 10 and top 20.
    RECT now;
    ::GetWindowRect(m_controlWnd, &now);
    ::MapWindowPoints(NULL, m_parent, (LPPOINT)&now, 2);
    if (::EqualRect(&now, &m_rect))
        return;
    m_rect = now;
    // The control may move its window to the rectangle it is given: that move must not come back here.
    m_moving = true;
    SIZEL extent = Himetric(now.right - now.left, now.bottom - now.top);
    if (m_object)
        m_object->SetExtent(DVASPECT_CONTENT, &extent);
    RECT pos, clip;
    CurrentRects(&pos, &clip);
    m_inPlaceObject->SetObjectRects(&pos, &clip);
    m_moving = false;
}

HRESULT COleControlSite::InvokeHelperV(DISPID id, WORD flags, VARTYPE vtRet, void* ret, const BYTE* paramInfo,
                                       va_list args)
{
    if (!m_dispatch)
        return E_NOINTERFACE;
    // Each byte describes one argument and the zero byte ends the list, so the string length is
    // the argument count; NULL means no arguments.
    const size_t count = paramInfo ? strlen((const char*)paramInfo) : 0;
    // DISPPARAMS hold the arguments last first.
    std::vector<VARIANTARG> values(count);
    HRESULT hr = S_OK;
    for (size_t i = 0; i < count; ++i) {
        // Slots fill from the back while va_arg reads from the front: of three arguments, the
        // first goes to values[2] and the last to values[0].
        VARIANTARG& v = values[count - 1 - i];
        ::VariantInit(&v);
        switch (paramInfo[i]) {
        case VT_I4:
            v.vt = VT_I4;
            v.lVal = va_arg(args, long);
            break;
        case VT_BSTR:
            v.vt = VT_BSTR;
            v.bstrVal = AnsiToBstr(va_arg(args, LPCSTR));
            break;
        case VT_BOOL:
            v.vt = VT_BOOL;
            v.boolVal = va_arg(args, BOOL) ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        default:
            hr = E_INVALIDARG;  // the rest of the list cannot be read past an unknown type
            break;
        }
        if (FAILED(hr))
            break;
    }
    if (SUCCEEDED(hr)) {
        DISPID putId = DISPID_PROPERTYPUT;
        DISPPARAMS params = {count ? values.data() : NULL, NULL, (UINT)count, 0};
        // A property put has to name its new value DISPID_PROPERTYPUT. Named arguments come first
        // in the array, and values[0] is the last argument passed, so the value must end the
        // caller's list, after any index.
        if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            params.rgdispidNamedArgs = &putId;
            params.cNamedArgs = 1;
        }
        VARIANT result;
        ::VariantInit(&result);
        hr = m_dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                vtRet == VT_EMPTY ? NULL : &result, NULL, NULL);
        // The result is converted in place, so a control that returns VT_I2 can still fill a long
        // for VT_I4. A failed conversion becomes the return code and leaves ret unwritten. The
        // caller's ret must point to a long, BOOL or CString to match vtRet.
        if (SUCCEEDED(hr) && vtRet != VT_EMPTY && ret &&
            SUCCEEDED(hr = ::VariantChangeType(&result, &result, 0, vtRet))) {
            if (vtRet == VT_I4)
                *(long*)ret = result.lVal;
            else if (vtRet == VT_BOOL)
                *(BOOL*)ret = result.boolVal != VARIANT_FALSE;
            else if (vtRet == VT_BSTR)
                *(CString*)ret = BstrToAnsi(result.bstrVal);
            else
                hr = E_INVALIDARG;
        }
        ::VariantClear(&result);
    }
    // Frees the strings made above, on failure as well. Slots the loop did not reach are still
    // zeroed, which is VT_EMPTY, and clear to nothing.
    for (VARIANTARG& v : values)
        ::VariantClear(&v);
    return hr;
}

// ---- IUnknown ----

STDMETHODIMP COleControlSite::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = NULL;
    // IUnknown is a base of all three interfaces, so a cast must name one of them. Answering
    // IUnknown with the same pointer each time keeps the identity that COM compares.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite))
        *object = static_cast<IOleClientSite*>(this);
    else if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceSite))
        *object = static_cast<IOleInPlaceSite*>(this);
    else if (IsEqualIID(riid, IID_IOleInPlaceUIWindow) || IsEqualIID(riid, IID_IOleInPlaceFrame))
        *object = static_cast<IOleInPlaceFrame*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) COleControlSite::AddRef()
{
    return (ULONG)::InterlockedIncrement(&m_refs);
}

STDMETHODIMP_(ULONG) COleControlSite::Release()
{
    // The new count is kept in a local, because m_refs is gone once the object has deleted itself.
    LONG n = ::InterlockedDecrement(&m_refs);
    if (n == 0)
        delete this;
    return (ULONG)n;
}

// ---- IOleClientSite ----

STDMETHODIMP COleControlSite::SaveObject() { return S_OK; }

STDMETHODIMP COleControlSite::GetMoniker(DWORD, DWORD, IMoniker** moniker)
{
    // The out pointer is cleared although the call fails, so the control does not read a stale
    // value.
    if (moniker)
        *moniker = NULL;
    return E_NOTIMPL;
}

STDMETHODIMP COleControlSite::GetContainer(IOleContainer** container)
{
    if (container)
        *container = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP COleControlSite::ShowObject() { return S_OK; }
STDMETHODIMP COleControlSite::OnShowWindow(BOOL) { return S_OK; }
STDMETHODIMP COleControlSite::RequestNewObjectLayout() { return E_NOTIMPL; }

// ---- IOleWindow ----

STDMETHODIMP COleControlSite::GetWindow(HWND* window)
{
    if (!window)
        return E_POINTER;
    *window = m_parent;
    return m_parent ? S_OK : E_FAIL;
}

STDMETHODIMP COleControlSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// ---- IOleInPlaceSite ----

STDMETHODIMP COleControlSite::CanInPlaceActivate() { return S_OK; }

STDMETHODIMP COleControlSite::OnInPlaceActivate()
{
    m_inPlace = true;
    return S_OK;
}

STDMETHODIMP COleControlSite::OnUIActivate() { return S_OK; }

STDMETHODIMP COleControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT posRect,
                                               LPRECT clipRect, LPOLEINPLACEFRAMEINFO frameInfo)
{
    if (!frame || !doc || !posRect || !clipRect)
        return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    // The frame goes out as a counted reference that the control releases. The NULL document
    // window tells it that frame and document window are the same.
    AddRef();
    *doc = NULL;
    CurrentRects(posRect, clipRect);
    if (frameInfo) {
        frameInfo->fMDIApp = FALSE;
        frameInfo->hwndFrame = ::GetAncestor(m_parent, GA_ROOT);
        frameInfo->haccel = NULL;
        frameInfo->cAccelEntries = 0;
    }
    return S_OK;
}

STDMETHODIMP COleControlSite::Scroll(SIZE) { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::OnUIDeactivate(BOOL) { return S_OK; }

STDMETHODIMP COleControlSite::OnInPlaceDeactivate()
{
    m_inPlace = false;
    return S_OK;
}

STDMETHODIMP COleControlSite::DiscardUndoState() { return S_OK; }
STDMETHODIMP COleControlSite::DeactivateAndUndo() { return S_OK; }

STDMETHODIMP COleControlSite::OnPosRectChange(LPCRECT posRect)
{
    // The control asks for another place: it gets it, inside its parent.
    if (!posRect || !m_inPlaceObject)
        return E_INVALIDARG;
    // The rectangle is accepted as asked and becomes the one that later moves are compared with;
    // the parent only limits it through the clip rectangle.
    m_rect = *posRect;
    RECT pos, clip;
    CurrentRects(&pos, &clip);
    // SetObjectRects may move the control's window; the guard keeps OnWindowPosChanged from
    // answering that move with a second SetObjectRects.
    m_moving = true;
    m_inPlaceObject->SetObjectRects(&pos, &clip);
    m_moving = false;
    return S_OK;
}

// ---- IOleInPlaceUIWindow, IOleInPlaceFrame ----

STDMETHODIMP COleControlSite::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP COleControlSite::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP COleControlSite::SetBorderSpace(LPCBORDERWIDTHS) { return OLE_E_INVALIDRECT; }
STDMETHODIMP COleControlSite::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return S_OK; }
STDMETHODIMP COleControlSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
STDMETHODIMP COleControlSite::RemoveMenus(HMENU) { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::SetStatusText(LPCOLESTR) { return S_OK; }
STDMETHODIMP COleControlSite::EnableModeless(BOOL) { return S_OK; }
// S_FALSE says the keystroke was not used here.
STDMETHODIMP COleControlSite::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }
