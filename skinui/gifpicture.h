#pragma once
// CGifPicture: our GIF picture class for rich-edit text, CLSID_GifPicture. The rich edit creates it by its
// class id, loads a file through the first method of IGifPicture (after IDispatch's) and embeds it through
// IOleObject. The frames come from CGIFImage; the object composes them on a canvas of the logical screen
// (disposal methods applied: 2 clears the frame's area to the background, 3 restores what was under it),
// offers the current picture through IDataObject::GetData (CF_BITMAP) and IViewObject::Draw, and moves to
// the next frame after each frame's delay (at least 20 ms; frames without a delay stay), asking the window
// of its client site to repaint.
//
// Nothing registers the class on the machine: Register() makes it known to COM in this process (call it
// once after OleInitialize on the GUI thread); without it the rich edit's InsertGif fails.
#include <oaidl.h>
#include <ole2.h>

#include "framework/framework.h"
#include "skinui/gifimage.h"

extern const CLSID CLSID_GifPicture;  // {06ADA938-0FB0-4BC0-B19B-0A38AB17F182}
extern const IID IID_IGifPicture;     // {0C1CF2DF-05A3-4FEF-8CD4-F5CFC4355A16}

struct IGifPicture : public IDispatch {
    // Loads a GIF file; E_FAIL when it gives no frame.
    virtual HRESULT STDMETHODCALLTYPE LoadFromFile(BSTR path) = 0;
};

class CGifPicture : public IGifPicture, public IOleObject, public IDataObject, public IViewObject2 {
public:
    static HRESULT Register();
    static void Revoke();
    // Objects alive now (for tests and leak checks).
    static int GetLiveCount();

    CGifPicture();

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDispatch (not implemented)
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argError) override;
    // IGifPicture
    STDMETHODIMP LoadFromFile(BSTR path) override;
    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** site) override;
    STDMETHODIMP SetHostNames(LPCOLESTR app, LPCOLESTR object) override;
    STDMETHODIMP Close(DWORD option) override;
    STDMETHODIMP SetMoniker(DWORD which, IMoniker* moniker) override;
    STDMETHODIMP GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
    STDMETHODIMP InitFromData(IDataObject* data, BOOL creation, DWORD reserved) override;
    STDMETHODIMP GetClipboardData(DWORD reserved, IDataObject** data) override;
    STDMETHODIMP DoVerb(LONG verb, LPMSG msg, IOleClientSite* site, LONG index, HWND parent, LPCRECT rect) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override;
    STDMETHODIMP Update() override;
    STDMETHODIMP IsUpToDate() override;
    STDMETHODIMP GetUserClassID(CLSID* clsid) override;
    STDMETHODIMP GetUserType(DWORD form, LPOLESTR* type) override;
    STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP Advise(IAdviseSink* sink, DWORD* connection) override;
    STDMETHODIMP Unadvise(DWORD connection) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** advise) override;
    STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE* palette) override;
    // IDataObject
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP QueryGetData(FORMATETC* format) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override;
    STDMETHODIMP DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    STDMETHODIMP DUnadvise(DWORD connection) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** enumerator) override;
    // IViewObject2
    STDMETHODIMP Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* target, HDC targetDC, HDC dc,
                      LPCRECTL bounds, LPCRECTL window, BOOL(STDMETHODCALLTYPE* cont)(ULONG_PTR), ULONG_PTR arg) override;
    STDMETHODIMP GetColorSet(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* target, HDC targetDC,
                             LOGPALETTE** colors) override;
    STDMETHODIMP Freeze(DWORD aspect, LONG index, void* aspectInfo, DWORD* freeze) override;
    STDMETHODIMP Unfreeze(DWORD freeze) override;
    STDMETHODIMP SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
    STDMETHODIMP GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
    STDMETHODIMP GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* target, LPSIZEL size) override;

    // The frame on show and the composed picture (the logical screen).
    int GetFrameIndex() const { return m_frame; }
    HBITMAP GetCanvas() const { return m_canvas; }
    // Moves to the next frame at once (what the timer does).
    void Step();

private:
    virtual ~CGifPicture();
    void Compose(int index);
    void Schedule();
    void StopTimer();
    static void CALLBACK OnTimer(HWND window, UINT message, UINT_PTR id, DWORD time);

    ULONG m_refCount;
    CGIFImage m_gif;
    int m_frame;
    HBITMAP m_canvas;   // 32-bit, logical screen size
    HBITMAP m_previous; // the canvas before the current frame (for disposal 3)
    UINT_PTR m_timer;
    IOleClientSite* m_site;
};
