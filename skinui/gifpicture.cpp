/*
 * Implements a COM object that plays an animated GIF inside an OLE container. Register makes its
 * class available to CoCreateInstance; LoadFromFile then decodes the file, composes frame 0 on a
 * canvas bitmap and starts a timer. Each tick composes the next frame, invalidates the window of
 * the client site and sets the timer for that frame's own delay. Draw and GetData only read the
 * canvas, so they show whatever was composed last. The timer map holds plain pointers without
 * references, which is why the destructor must stop the timer.
 */
#include "skinui/gifpicture.h"

#include <map>
#include <string>
#include <vector>

const CLSID CLSID_GifPicture = {0x06ADA938, 0x0FB0, 0x4BC0, {0xB1, 0x9B, 0x0A, 0x38, 0xAB, 0x17, 0xF1, 0x82}};
const IID IID_IGifPicture = {0x0C1CF2DF, 0x05A3, 0x4FEF, {0x8C, 0xD4, 0xF5, 0xCF, 0xC4, 0x35, 0x5A, 0x16}};

namespace {

// Counts objects between constructor and destructor, so it shows whether references are still held
// somewhere.
int g_live = 0;
std::map<UINT_PTR, CGifPicture*> g_timers;  // GUI thread only
// Zero means not registered; Register and Revoke both test it, so repeated calls do nothing.
DWORD g_cookie = 0;

// The class object that CoCreateInstance finds once Register() ran. Static: no reference counting.
class CGifPictureFactory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = NULL;
        return E_NOINTERFACE;
    }
    // The factory is a static object, so the counts are constants and no Release can delete it.
    // They only tell the caller that it is still alive.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = NULL;
        // Aggregation is refused because the object's IUnknown methods answer for themselves and
        // never pass calls to an outer object.
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The new object starts with one reference and QueryInterface adds the caller's. The
        // Release drops the first, so the caller is left with exactly one, or, when the interface
        // is not supported, the object is destroyed here.
        CGifPicture* picture = new CGifPicture;
        const HRESULT hr = picture->QueryInterface(iid, object);
        picture->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

CGifPictureFactory g_factory;

HBITMAP MakeCanvas(int width, int height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top-down. The pixel memory belongs to the bitmap and
    // goes with DeleteObject, so the bits pointer is not kept.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    return ::CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
}

void Fill(HDC dc, int x, int y, int w, int h, COLORREF color)
{
    RECT rc = {x, y, x + w, y + h};
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &rc, brush);
    ::DeleteObject(brush);
}

// Both bitmaps must be free when this is called: GDI allows a bitmap in only one device context at
// a time, and selecting it into a second one fails. Compose therefore takes the canvas out of its
// own context around each call.
void Copy(HBITMAP to, HBITMAP from, int w, int h)
{
    HDC a = ::CreateCompatibleDC(NULL), b = ::CreateCompatibleDC(NULL);
    HGDIOBJ oldA = ::SelectObject(a, to), oldB = ::SelectObject(b, from);
    ::BitBlt(a, 0, 0, w, h, b, 0, 0, SRCCOPY);
    ::SelectObject(a, oldA);
    ::SelectObject(b, oldB);
    ::DeleteDC(a);
    ::DeleteDC(b);
}

const COLORREF kGround = RGB(255, 255, 255);  // the text's ground, under transparent and cleared pixels

}  // namespace

HRESULT CGifPicture::Register()
{
    if (g_cookie)
        return S_OK;
    // An in-process registration is visible only to this process, and REGCLS_MULTIPLEUSE lets one
    // registration serve any number of creations. COM must already be initialised on the calling
    // thread.
    return ::CoRegisterClassObject(CLSID_GifPicture, &g_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &g_cookie);
}

void CGifPicture::Revoke()
{
    if (g_cookie) {
        ::CoRevokeClassObject(g_cookie);
        g_cookie = 0;
    }
}

int CGifPicture::GetLiveCount()
{
    return g_live;
}

// The count starts at one for the creator, who must balance it with Release.
CGifPicture::CGifPicture() : m_refCount(1), m_frame(0), m_canvas(NULL), m_previous(NULL), m_timer(0), m_site(NULL)
{
    ++g_live;
}

CGifPicture::~CGifPicture()
{
    StopTimer();
    if (m_site)
        m_site->Release();
    if (m_canvas)
        ::DeleteObject(m_canvas);
    if (m_previous)
        ::DeleteObject(m_previous);
    --g_live;
}

STDMETHODIMP CGifPicture::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // Each interface has its own base subobject, so the casts matter: they select the right method
    // table. IUnknown goes through IGifPicture every time, because COM compares objects by that
    // pointer and it must stay the same.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IGifPicture))
        *object = static_cast<IGifPicture*>(this);
    else if (IsEqualIID(iid, IID_IOleObject))
        *object = static_cast<IOleObject*>(this);
    else if (IsEqualIID(iid, IID_IDataObject))
        *object = static_cast<IDataObject*>(this);
    else if (IsEqualIID(iid, IID_IViewObject) || IsEqualIID(iid, IID_IViewObject2))
        *object = static_cast<IViewObject2*>(this);
    else {
        *object = NULL;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CGifPicture::AddRef()
{
    return ++m_refCount;
}

STDMETHODIMP_(ULONG) CGifPicture::Release()
{
    // The count is copied to a local because the member no longer exists after the delete.
    const ULONG count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

// Reports no type information. With Invoke not implemented either, scripts cannot call the object
// by name; callers use the IGifPicture method directly.
STDMETHODIMP CGifPicture::GetTypeInfoCount(UINT* count)
{
    if (count)
        *count = 0;
    return S_OK;
}
STDMETHODIMP CGifPicture::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
STDMETHODIMP CGifPicture::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
STDMETHODIMP CGifPicture::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) { return E_NOTIMPL; }

STDMETHODIMP CGifPicture::LoadFromFile(BSTR path)
{
    if (!path)
        return E_INVALIDARG;
    // With -1 as the source length, the result includes the terminating null, so the buffer needs
    // no extra byte. Characters outside the ANSI code page are replaced, and such a path may then
    // not be found.
    const int length = ::WideCharToMultiByte(CP_ACP, 0, path, -1, NULL, 0, NULL, NULL);
    std::vector<char> name(length > 0 ? length : 1, '\0');
    ::WideCharToMultiByte(CP_ACP, 0, path, -1, name.data(), length, NULL, NULL);
    // Stopped before the frames are replaced, so no tick composes from a half-changed object. If
    // loading fails, the timer stays off.
    StopTimer();
    if (!m_gif.LoadFromFile(name.data()) || m_gif.IsEmpty() || !m_gif.GetWidth() || !m_gif.GetHeight())
        return E_FAIL;
    if (m_canvas)
        ::DeleteObject(m_canvas);
    if (m_previous)
        ::DeleteObject(m_previous);
    m_canvas = MakeCanvas(m_gif.GetWidth(), m_gif.GetHeight());
    m_previous = MakeCanvas(m_gif.GetWidth(), m_gif.GetHeight());
    if (!m_canvas || !m_previous)
        return E_OUTOFMEMORY;
    // The order matters: Compose needs both canvases, and Schedule reads the delay of m_frame.
    m_frame = 0;
    Compose(0);
    Schedule();
    return S_OK;
}

// Builds frame `index` on top of what the canvas already holds, so frames must be composed in
// order, each after its predecessor; only index 0 starts afresh. First the previous frame's
// disposal is applied, then the canvas is saved if this frame will have to be undone, and then the
// frame is drawn. For example, if frame 1 has disposal 3, composing it saves the picture of frame
// 0, and composing frame 2 puts that picture back before drawing.
void CGifPicture::Compose(int index)
{
    const int w = m_gif.GetWidth(), h = m_gif.GetHeight();
    HDC dc = ::CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(dc, m_canvas);
    if (index == 0) {
        Fill(dc, 0, 0, w, h, kGround);
    } else if (const tagGIFFrameInfo* last = m_gif.GetFrame(index - 1)) {
        // Disposal 2 clears only the rectangle of the last frame, not the whole canvas. Values
        // other than 2 and 3 leave its pixels in place.
        if (last->disposal == 2) {
            Fill(dc, last->left, last->top, last->width, last->height, kGround);
        } else if (last->disposal == 3) {
            ::SelectObject(dc, old);
            Copy(m_canvas, m_previous, w, h);
            old = ::SelectObject(dc, m_canvas);
        }
    }
    const tagGIFFrameInfo* frame = m_gif.GetFrame(index);
    // Saved before drawing, since the copy has to show the canvas without this frame.
    if (frame && frame->disposal == 3) {
        ::SelectObject(dc, old);
        Copy(m_previous, m_canvas, w, h);
        old = ::SelectObject(dc, m_canvas);
    }
    // DrawFrame, unlike Draw, does not advance the image's own current index, so m_frame alone
    // decides which frame is shown.
    m_gif.DrawFrame(dc, 0, 0, index);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
}

void CGifPicture::Step()
{
    if (m_gif.GetFrameCount() < 2)
        return;
    // Wraps to 0 after the last frame, so the animation loops without end.
    m_frame = (m_frame + 1) % m_gif.GetFrameCount();
    Compose(m_frame);
    IOleWindow* window = NULL;
    // The site is asked for its window on each step, so no window handle can go stale here.
    // Without a site or window the canvas still advances. The window is invalidated without
    // erasing, which avoids flicker between frames.
    if (m_site && SUCCEEDED(m_site->QueryInterface(IID_IOleWindow, (void**)&window)) && window) {
        HWND hWnd = NULL;
        if (SUCCEEDED(window->GetWindow(&hWnd)) && hWnd)
            ::InvalidateRect(hWnd, NULL, FALSE);
        window->Release();
    }
}

// Windows timers repeat at a fixed interval, but each frame has its own delay, so the old timer is
// killed and a new one set for every frame. A still picture gets no timer, and a frame with delay
// 65535 ends the animation there.
void CGifPicture::Schedule()
{
    StopTimer();
    const tagGIFFrameInfo* frame = m_gif.GetFrame(m_frame);
    if (!frame || m_gif.GetFrameCount() < 2 || frame->delay == 65535)
        return;
    // Delays are in hundredths of a second: 10 gives 100 ms and 2 gives 20 ms, while 1 gives 10 ms
    // and is raised to 100.
    UINT ms = frame->delay * 10;
    if (ms < 20)
        ms = 100;  // 0 and 1 hundredths: the usual reading of "as fast as possible"
    // Without a window the system chooses the id and OnTimer receives it, so the map is the way
    // back to the object. Ticks arrive only while this thread runs a message loop.
    m_timer = ::SetTimer(NULL, 0, ms, OnTimer);
    if (m_timer)
        g_timers[m_timer] = this;
}

void CGifPicture::StopTimer()
{
    // Zeroing m_timer makes repeated calls harmless, as when the destructor runs after Close.
    if (m_timer) {
        ::KillTimer(NULL, m_timer);
        g_timers.erase(m_timer);
        m_timer = 0;
    }
}

void CALLBACK CGifPicture::OnTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    // KillTimer does not remove a WM_TIMER already in the queue, so a late tick can arrive for a
    // stopped timer; its id is no longer in the map and it is ignored.
    auto it = g_timers.find(id);
    if (it == g_timers.end())
        return;
    CGifPicture* picture = it->second;
    picture->Step();
    picture->Schedule();
}

STDMETHODIMP CGifPicture::SetClientSite(IOleClientSite* site)
{
    // The new site is referenced before the old one is released, so passing the same site again
    // cannot destroy it in between.
    if (site)
        site->AddRef();
    if (m_site)
        m_site->Release();
    m_site = site;
    return S_OK;
}

STDMETHODIMP CGifPicture::GetClientSite(IOleClientSite** site)
{
    if (!site)
        return E_POINTER;
    *site = m_site;
    if (m_site)
        m_site->AddRef();
    return S_OK;
}

STDMETHODIMP CGifPicture::SetHostNames(LPCOLESTR, LPCOLESTR) { return S_OK; }

STDMETHODIMP CGifPicture::Close(DWORD)
{
    // Only the animation ends; the canvas and the site are kept, so the last frame can still be
    // drawn.
    StopTimer();
    return S_OK;
}

STDMETHODIMP CGifPicture::SetMoniker(DWORD, IMoniker*) { return E_NOTIMPL; }
STDMETHODIMP CGifPicture::GetMoniker(DWORD, DWORD, IMoniker**) { return E_NOTIMPL; }
STDMETHODIMP CGifPicture::InitFromData(IDataObject*, BOOL, DWORD) { return E_NOTIMPL; }
STDMETHODIMP CGifPicture::GetClipboardData(DWORD, IDataObject**) { return E_NOTIMPL; }
// Reports success without doing anything: there is no in-place editing or activation.
STDMETHODIMP CGifPicture::DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) { return S_OK; }
STDMETHODIMP CGifPicture::EnumVerbs(IEnumOLEVERB**) { return E_NOTIMPL; }
STDMETHODIMP CGifPicture::Update() { return S_OK; }
STDMETHODIMP CGifPicture::IsUpToDate() { return S_OK; }

STDMETHODIMP CGifPicture::GetUserClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = CLSID_GifPicture;
    return S_OK;
}

STDMETHODIMP CGifPicture::GetUserType(DWORD, LPOLESTR*) { return E_NOTIMPL; }
STDMETHODIMP CGifPicture::SetExtent(DWORD, SIZEL*) { return E_NOTIMPL; }

STDMETHODIMP CGifPicture::GetExtent(DWORD, SIZEL* size)
{
    if (!size)
        return E_POINTER;
    // HIMETRIC at 96 pixels per inch.
    size->cx = MulDiv(m_gif.GetWidth(), 2540, 96);
    // An inch is 2540 HIMETRIC units, so 96 pixels give 2540 and 48 give 1270.
    size->cy = MulDiv(m_gif.GetHeight(), 2540, 96);
    return S_OK;
}

STDMETHODIMP CGifPicture::Advise(IAdviseSink*, DWORD* connection)
{
    if (connection)
        *connection = 0;
    return E_NOTIMPL;
}
STDMETHODIMP CGifPicture::Unadvise(DWORD) { return E_NOTIMPL; }
STDMETHODIMP CGifPicture::EnumAdvise(IEnumSTATDATA**) { return E_NOTIMPL; }

STDMETHODIMP CGifPicture::GetMiscStatus(DWORD, DWORD* status)
{
    if (status)
        *status = 0;
    return S_OK;
}
STDMETHODIMP CGifPicture::SetColorScheme(LOGPALETTE*) { return E_NOTIMPL; }

STDMETHODIMP CGifPicture::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium)
        return E_POINTER;
    if (format->cfFormat != CF_BITMAP || !(format->tymed & TYMED_GDI))
        return DV_E_FORMATETC;
    if (!m_canvas)
        return E_HANDLE;
    // A copy of our own: OleDuplicateData does not copy a top-down DIB section's pixels faithfully.
    HBITMAP copy = MakeCanvas(m_gif.GetWidth(), m_gif.GetHeight());
    if (!copy)
        return E_HANDLE;
    Copy(copy, m_canvas, m_gif.GetWidth(), m_gif.GetHeight());
    // A null pUnkForRelease makes the receiver the owner of the copy, which ReleaseStgMedium
    // deletes. The canvas itself is never handed out, so later frames do not change a bitmap
    // already given away.
    medium->tymed = TYMED_GDI;
    medium->hBitmap = (HBITMAP)copy;
    medium->pUnkForRelease = NULL;
    return S_OK;
}

STDMETHODIMP CGifPicture::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

STDMETHODIMP CGifPicture::QueryGetData(FORMATETC* format)
{
    // The same format test as in GetData; the two must change together. It speaks for the format
    // only, not for whether a picture is loaded.
    return format && format->cfFormat == CF_BITMAP && (format->tymed & TYMED_GDI) ? S_OK : DV_E_FORMATETC;
}

STDMETHODIMP CGifPicture::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) { return E_NOTIMPL; }
STDMETHODIMP CGifPicture::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }
STDMETHODIMP CGifPicture::EnumFormatEtc(DWORD, IEnumFORMATETC**) { return E_NOTIMPL; }
STDMETHODIMP CGifPicture::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return OLE_E_ADVISENOTSUPPORTED; }
STDMETHODIMP CGifPicture::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }
STDMETHODIMP CGifPicture::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }

STDMETHODIMP CGifPicture::Draw(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                               BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR)
{
    // Stretches the whole canvas into the given bounds and does not move the animation on, so the
    // container may repaint as often as it likes.
    if (!dc || !bounds || !m_canvas)
        return E_INVALIDARG;
    HDC source = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(source, m_canvas);
    ::StretchBlt(dc, bounds->left, bounds->top, bounds->right - bounds->left, bounds->bottom - bounds->top, source,
                 0, 0, m_gif.GetWidth(), m_gif.GetHeight(), SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
    return S_OK;
}

STDMETHODIMP CGifPicture::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors)
{
    if (colors)
        *colors = NULL;
    return S_FALSE;
}
STDMETHODIMP CGifPicture::Freeze(DWORD, LONG, void*, DWORD*) { return E_NOTIMPL; }
STDMETHODIMP CGifPicture::Unfreeze(DWORD) { return E_NOTIMPL; }
// The sink is not kept; the container learns of a new frame through the window invalidation in
// Step.
STDMETHODIMP CGifPicture::SetAdvise(DWORD, DWORD, IAdviseSink*) { return S_OK; }
STDMETHODIMP CGifPicture::GetAdvise(DWORD*, DWORD*, IAdviseSink**) { return E_NOTIMPL; }

STDMETHODIMP CGifPicture::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size)
{
    // IOleObject and IViewObject2 both declare a GetExtent; this one forwards so that both report
    // the same size.
    return GetExtent(aspect, size);
}
