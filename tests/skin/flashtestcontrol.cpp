// A stand-in for the Flash player, for the Flash host's tests only: an in-process ActiveX control that the
// test registers in its own Wine prefix under the player's class id (DllRegisterServer) and removes again
// (DllUnregisterServer). It activates in place as a child window that shows the last movie path it was
// given, and records every dispatch call it receives (and the mouse buttons pressed on it). The test reads the record, the live objects and
// their references through the FlashTest_ exports (the test loads this same DLL by path).
#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <cstdio>
#include <string>

namespace {

// The same id twice, in binary for DllGetClassObject and as text for the registry; the two must
// change together.
const CLSID kPlayerClassId = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const char kClassKey[] = "CLSID\\{D27CDB6E-AE6D-11CF-96B8-444553540000}";
const char kWindowClass[] = "PelloranFlashTestPlayer";

HINSTANCE g_module;
// Guards g_calls alone; the counters go through the Interlocked functions. DllMain sets it up when
// the DLL is loaded.
CRITICAL_SECTION g_lock;
std::string g_calls;      // one line per dispatch call
LONG g_objects = 0;       // objects alive
LONG g_references = 0;    // references held on them, over all
LONG g_serverLocks = 0;
HWND g_lastWindow = NULL;

// Takes the length from the BSTR and not from a terminator, measures first and converts then. A
// null or empty text gives an empty string.
std::string Narrow(BSTR text)
{
    if (!text)
        return std::string();
    int n = WideCharToMultiByte(CP_ACP, 0, text, (int)SysStringLen(text), NULL, 0, NULL, NULL);
    std::string out((size_t)(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, text, (int)SysStringLen(text), &out[0], n, NULL, NULL);
    return out;
}

void Record(const std::string& line)
{
    EnterCriticalSection(&g_lock);
    g_calls += line + "\n";
    LeaveCriticalSection(&g_lock);
}

// One object with one count behind three interfaces. It starts at zero references, deletes itself
// when Release brings the count back to zero, and has a private destructor so that no other code
// can delete it. The container gives it a site, DoVerb opens the window there, Invoke takes the
// calls, and InPlaceDeactivate ends the window.
class CPlayer final : public IOleObject, public IOleInPlaceObject, public IDispatch {
public:
    CPlayer() { InterlockedIncrement(&g_objects); }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = NULL;
        // COM identifies an object by its IUnknown pointer, so that request must get the same base
        // each time; a cast straight to IUnknown would be ambiguous with three bases.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleObject))
            *object = static_cast<IOleObject*>(this);
        else if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceObject))
            *object = static_cast<IOleInPlaceObject*>(this);
        else if (IsEqualIID(riid, IID_IDispatch))
            *object = static_cast<IDispatch*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override
    {
        InterlockedIncrement(&g_references);
        return (ULONG)InterlockedIncrement(&m_refs);
    }
    STDMETHODIMP_(ULONG) Release() override
    {
        InterlockedDecrement(&g_references);
        // The count is kept in a local because the object, and m_refs with it, may be gone by the
        // return.
        LONG n = InterlockedDecrement(&m_refs);
        if (n == 0)
            delete this;
        return (ULONG)n;
    }

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override
    {
        // The new site is taken before the old one is let go, so setting the same site again
        // cannot drop its last reference in between.
        if (site)
            site->AddRef();
        if (m_site)
            m_site->Release();
        m_site = site;
        return S_OK;
    }
    STDMETHODIMP GetClientSite(IOleClientSite** site) override
    {
        *site = m_site;
        if (m_site)
            m_site->AddRef();
        return S_OK;
    }
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD) override
    {
        InPlaceDeactivate();
        return S_OK;
    }
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    // Three verbs all lead to the same in-place activation, and a second one on an active player
    // changes nothing. The site passed in wins over the stored one; without either, or when the
    // site refuses, it fails and no window is made.
    STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT) override
    {
        if (verb != OLEIVERB_INPLACEACTIVATE && verb != OLEIVERB_SHOW && verb != OLEIVERB_UIACTIVATE)
            return E_NOTIMPL;
        if (m_window)
            return S_OK;
        if (!site)
            site = m_site;
        // The reference gained here is kept in m_inPlaceSite until InPlaceDeactivate or the
        // destructor gives it back.
        if (!site || FAILED(site->QueryInterface(IID_IOleInPlaceSite, (void**)&m_inPlaceSite)))
            return E_FAIL;
        if (m_inPlaceSite->CanInPlaceActivate() != S_OK) {
            m_inPlaceSite->Release();
            m_inPlaceSite = NULL;
            return E_FAIL;
        }
        m_inPlaceSite->OnInPlaceActivate();
        HWND siteWindow = NULL;
        m_inPlaceSite->GetWindow(&siteWindow);
        IOleInPlaceFrame* frame = NULL;
        IOleInPlaceUIWindow* doc = NULL;
        RECT pos = {0, 0, 0, 0}, clip = {0, 0, 0, 0};
        OLEINPLACEFRAMEINFO info = {sizeof info};
        // Only pos is used. The frame and document windows arrive with a reference each, given
        // back at once. If the call fails, pos stays all zero and the window opens with no size.
        if (SUCCEEDED(m_inPlaceSite->GetWindowContext(&frame, &doc, &pos, &clip, &info))) {
            if (frame)
                frame->Release();
            if (doc)
                doc->Release();
        }
        // Passing this as the creation parameter is what links the window to its object:
        // WindowProc stores it on WM_NCCREATE.
        m_window = CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, pos.left, pos.top,
                                   pos.right - pos.left, pos.bottom - pos.top, siteWindow ? siteWindow : parent,
                                   NULL, g_module, this);
        g_lastWindow = m_window;
        return m_window ? S_OK : E_FAIL;
    }
    STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* id) override
    {
        *id = kPlayerClassId;
        return S_OK;
    }
    STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return S_OK; }
    STDMETHODIMP GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override
    {
        *status = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE;
        return S_OK;
    }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleWindow, IOleInPlaceObject
    STDMETHODIMP GetWindow(HWND* window) override
    {
        *window = m_window;
        return m_window ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() override
    {
        if (m_window) {
            // m_window is cleared before the window is destroyed, so a call that comes back in
            // during DestroyWindow finds no window left to end. The site is told after the window
            // has gone, and a second deactivation does nothing.
            HWND window = m_window;
            m_window = NULL;
            DestroyWindow(window);
        }
        if (m_inPlaceSite) {
            m_inPlaceSite->OnInPlaceDeactivate();
            m_inPlaceSite->Release();
            m_inPlaceSite = NULL;
        }
        return S_OK;
    }
    STDMETHODIMP UIDeactivate() override { return S_OK; }
    STDMETHODIMP SetObjectRects(LPCRECT pos, LPCRECT) override
    {
        // Before activation there is no window and the call does nothing. MoveWindow wants a size,
        // so 20, 30, 220, 180 becomes 200 by 150; the clip rectangle is ignored.
        if (m_window && pos)
            MoveWindow(m_window, pos->left, pos->top, pos->right - pos->left, pos->bottom - pos->top, TRUE);
        return S_OK;
    }
    STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

    // IDispatch: every call is recorded as "<id> <method|get|put> <arguments first to last>".
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    // Succeeds for every id, so the host never sees a failed call; which calls were right is for
    // the test to judge from the record.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT*) override
    {
        char head[64];
        const char* kind = (flags & DISPATCH_PROPERTYPUT) ? "put" : (flags & DISPATCH_METHOD) ? "method" : "get";
        snprintf(head, sizeof head, "%ld %s", (long)id, kind);
        std::string line = head;
        // Arguments are stored last first in rgvarg, so counting down writes them in call order:
        // for the load, index 1 gives "I4:0" and then index 0 the path. The unsigned counter is
        // tested before it drops, so zero arguments end the loop at once.
        for (UINT i = params ? params->cArgs : 0; i-- > 0;) {
            const VARIANTARG& v = params->rgvarg[i];
            char value[32];
            if (v.vt == VT_I4)
                snprintf(value, sizeof value, " I4:%ld", (long)v.lVal);
            else if (v.vt == VT_BSTR)
                snprintf(value, sizeof value, " BSTR:");
            else
                snprintf(value, sizeof value, " VT%u", (unsigned)v.vt);
            line += value;
            // The text is added outside value, whose 32 characters would cut a path short.
            if (v.vt == VT_BSTR)
                line += Narrow(v.bstrVal);
        }
        Record(line);
        if (id == 142 && params && params->cArgs == 2 && params->rgvarg[0].vt == VT_BSTR) {
            m_movie = Narrow(params->rgvarg[0].bstrVal);
            if (m_window)
                InvalidateRect(m_window, NULL, TRUE);
        }
        if (result)
            VariantInit(result);
        return S_OK;
    }

    // self is null until WM_NCCREATE stores it and again after WM_NCDESTROY, so code that uses it
    // checks first. Messages that break out of the switch go on to DefWindowProcA, which
    // WM_NCCREATE needs for the creation to succeed.
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        CPlayer* self = (CPlayer*)GetWindowLongPtrA(hWnd, GWLP_USERDATA);
        switch (message) {
        case WM_NCCREATE:
            SetWindowLongPtrA(hWnd, GWLP_USERDATA, (LONG_PTR)((CREATESTRUCTA*)lParam)->lpCreateParams);
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hWnd, &ps);
            RECT rc;
            GetClientRect(hWnd, &rc);
            HBRUSH back = CreateSolidBrush(RGB(32, 64, 128));
            FillRect(dc, &rc, back);
            DeleteObject(back);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(255, 220, 80));
            std::string text = "stand-in player: " + (self ? self->m_movie : std::string());
            DrawTextA(dc, text.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
            EndPaint(hWnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
            Record("lbutton");
            break;
        case WM_RBUTTONDOWN:
            Record("rbutton");
            break;
        case WM_NCDESTROY:
            // The window is gone, whoever ended it: a later deactivation has nothing to destroy.
            if (self && self->m_window == hWnd)
                self->m_window = NULL;
            SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
            break;
        default:
            break;
        }
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }

private:
    ~CPlayer()
    {
        if (m_site)
            m_site->Release();
        if (m_inPlaceSite)
            m_inPlaceSite->Release();
        InterlockedDecrement(&g_objects);
    }

    LONG m_refs = 0;
    IOleClientSite* m_site = nullptr;
    IOleInPlaceSite* m_inPlaceSite = nullptr;
    HWND m_window = NULL;
    std::string m_movie;
};

// A single static object that is never deleted, so AddRef and Release return fixed numbers and
// g_references covers players alone.
class CFactory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *object = this;
            return S_OK;
        }
        *object = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        CPlayer* player = new CPlayer;
        // Holds the new player at one while QueryInterface runs. On success the count goes 1, 2, 1
        // and the caller owns the last; on failure the Release brings it to zero and the player
        // deletes itself.
        player->AddRef();
        HRESULT hr = player->QueryInterface(riid, object);
        player->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL lock) override
    {
        if (lock)
            InterlockedIncrement(&g_serverLocks);
        else
            InterlockedDecrement(&g_serverLocks);
        return S_OK;
    }
};

CFactory g_factory;

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // Needed later for making the player's window and for finding this DLL's own path rather
        // than the test program's.
        g_module = instance;
        InitializeCriticalSection(&g_lock);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = CPlayer::WindowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(NULL, IDC_ARROW);
        wc.lpszClassName = kWindowClass;
        RegisterClassA(&wc);
    }
    return TRUE;
}

__declspec(dllexport) HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    if (!IsEqualCLSID(clsid, kPlayerClassId))
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, object);
}

__declspec(dllexport) HRESULT WINAPI DllCanUnloadNow()
{
    return g_objects == 0 && g_serverLocks == 0 ? S_OK : S_FALSE;
}

// Registers this DLL under the player's class id (in the prefix it runs in).
__declspec(dllexport) HRESULT WINAPI DllRegisterServer()
{
    char path[MAX_PATH];
    GetModuleFileNameA(g_module, path, MAX_PATH);
    HKEY key;
    std::string server = std::string(kClassKey) + "\\InprocServer32";
    // Makes the parent key too and opens keys that already exist, so registering twice just writes
    // the same values again.
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, server.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    RegSetValueExA(key, NULL, 0, REG_SZ, (const BYTE*)path, (DWORD)strlen(path) + 1);
    // Nine letters and the terminator.
    RegSetValueExA(key, "ThreadingModel", 0, REG_SZ, (const BYTE*)"Apartment", 10);
    RegCloseKey(key);
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI DllUnregisterServer()
{
    // Removes the key with everything below it. A key that is already gone counts as success, so a
    // test may unregister and its FlashTestPlayer do so again.
    LONG r = RegDeleteTreeA(HKEY_CLASSES_ROOT, kClassKey);
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}

// The dispatch calls received since the last clear, one per line.
__declspec(dllexport) int WINAPI FlashTest_Calls(char* buffer, int size)
{
    EnterCriticalSection(&g_lock);
    int n = (int)g_calls.size();
    // A null buffer asks for the length alone. size counts the terminator, and lstrcpynA cuts
    // longer text to fit; the result is the full length without the terminator either way.
    if (buffer && size > 0)
        lstrcpynA(buffer, g_calls.c_str(), size);
    LeaveCriticalSection(&g_lock);
    return n;
}

// Empties the record alone; objects, references and the last window keep their values.
__declspec(dllexport) void WINAPI FlashTest_Clear()
{
    EnterCriticalSection(&g_lock);
    g_calls.clear();
    LeaveCriticalSection(&g_lock);
}

__declspec(dllexport) LONG WINAPI FlashTest_Objects()
{
    return g_objects;
}

__declspec(dllexport) LONG WINAPI FlashTest_References()
{
    return g_references;
}

__declspec(dllexport) HWND WINAPI FlashTest_LastWindow()
{
    return g_lastWindow;
}

}  // extern "C"
