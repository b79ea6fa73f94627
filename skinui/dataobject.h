#pragma once
// CDataObject: an IDataObject over one bitmap, from which a static OLE object (a still picture) is made for
// insertion into rich-edit text (CSkinRichEdit::InsertObject). COM reference counting: the creator holds
// the first reference and gives it up with Release when the insertion is done.
//
// GetData hands out a copy of the bitmap (TYMED_GDI) whatever format is asked for; SetData takes a format
// and medium; the other IDataObject methods are not implemented (E_NOTIMPL).
#include <ole2.h>
#include <richole.h>

#include "framework/framework.h"

class CDataObject : public IDataObject {
public:
    CDataObject();

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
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

    // The static OLE object over the bitmap (in a storage on global memory); FALSE when the object already
    // has one or it cannot be made (the object is then left without storage and object).
    BOOL CreateStaticObject(HBITMAP bitmap);
    // From a picture file (PNG, JPEG, BMP, GIF) or a bitmap resource of the module.
    BOOL SetBitmapFromFile(LPCSTR path);
    BOOL SetBitmapFromResource(HMODULE module, LPCSTR name);
    // The insertion record for IRichEditOle::InsertObject; FALSE without bitmap, object or storage.
    BOOL FillReObject(REOBJECT* reobject, IOleClientSite* site);

    IOleObject* GetOleObject() const { return m_object; }
    IStorage* GetStorage() const { return m_storage; }
    ULONG GetRefCount() const { return m_refCount; }

private:
    virtual ~CDataObject();
    void ReleaseObjects();

    ULONG m_refCount;
    STGMEDIUM m_medium;
    FORMATETC m_format;
    IStorage* m_storage;
    IOleObject* m_object;
};
