/*
 * Wraps a bitmap as an OLE static object that can be inserted into a rich edit control. The object
 * serves as its own data source: CreateStaticObject stores the bitmap through SetData, and OLE
 * reads it back through the IDataObject interface while it builds the static object in a memory
 * storage. Call one of the SetBitmap methods first and FillReObject afterwards, which hands out
 * the finished object and its storage.
 */
#include "skinui/dataobject.h"

#include <cstring>

#include "framework/image.h"

// The count starts at 1, so the creator already holds a reference and ends it with Release, not
// delete.
CDataObject::CDataObject() : m_refCount(1), m_storage(NULL), m_object(NULL)
{
    memset(&m_medium, 0, sizeof m_medium);
    memset(&m_format, 0, sizeof m_format);
}

CDataObject::~CDataObject()
{
    ReleaseObjects();
}

// The object goes before the storage it lives in. Clearing the pointers allows a second call and
// lets CreateStaticObject try again after a failure.
void CDataObject::ReleaseObjects()
{
    if (m_object) {
        m_object->Release();
        m_object = NULL;
    }
    if (m_storage) {
        m_storage->Release();
        m_storage = NULL;
    }
}

STDMETHODIMP CDataObject::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *object = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CDataObject::AddRef()
{
    return ++m_refCount;
}

STDMETHODIMP_(ULONG) CDataObject::Release()
{
    // The count is kept in a local because the member is gone after delete this.
    const ULONG count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

// Ignores the requested format and always offers the bitmap. The receiver gets a duplicate of its
// own to free, so the source bitmap can be deleted later.
STDMETHODIMP CDataObject::GetData(FORMATETC*, STGMEDIUM* medium)
{
    if (!m_medium.hBitmap || !medium)
        return E_HANDLE;
    HANDLE copy = ::OleDuplicateData(m_medium.hBitmap, CF_BITMAP, 0);
    if (!copy)
        return E_HANDLE;
    medium->tymed = TYMED_GDI;
    medium->hBitmap = (HBITMAP)copy;
    medium->pUnkForRelease = NULL;
    return S_OK;
}

STDMETHODIMP CDataObject::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CDataObject::QueryGetData(FORMATETC*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*)
{
    return E_NOTIMPL;
}

// Stores the medium as it is, without duplicating the handle, so the bitmap must live for as long
// as GetData may be called.
STDMETHODIMP CDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL)
{
    if (format)
        m_format = *format;
    if (medium)
        m_medium = *medium;
    return S_OK;
}

STDMETHODIMP CDataObject::EnumFormatEtc(DWORD, IEnumFORMATETC**)
{
    return E_NOTIMPL;
}

STDMETHODIMP CDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CDataObject::DUnadvise(DWORD)
{
    return E_NOTIMPL;
}

STDMETHODIMP CDataObject::EnumDAdvise(IEnumSTATDATA**)
{
    return E_NOTIMPL;
}

// Works once per instance: after a success further calls return FALSE. The bitmap must be set
// before OleCreateStaticFromData, which asks this object for its data.
BOOL CDataObject::CreateStaticObject(HBITMAP bitmap)
{
    if (m_storage || m_object)
        return FALSE;
    STGMEDIUM medium = {};
    medium.tymed = TYMED_GDI;
    medium.hBitmap = bitmap;
    medium.pUnkForRelease = NULL;
    FORMATETC format = {CF_BITMAP, NULL, DVASPECT_CONTENT, -1, TYMED_GDI};
    SetData(&format, &medium, TRUE);

    ILockBytes* bytes = NULL;
    // TRUE ties the memory block to the lock bytes, so it is freed with their last reference.
    HRESULT hr = ::CreateILockBytesOnHGlobal(NULL, TRUE, &bytes);
    if (SUCCEEDED(hr)) {
        hr = ::StgCreateDocfileOnILockBytes(bytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0, &m_storage);
        bytes->Release();  // the storage holds its own reference
    }
    if (SUCCEEDED(hr))
        hr = ::OleCreateStaticFromData(this, IID_IOleObject, OLERENDER_FORMAT, &m_format, NULL, m_storage,
                                       (void**)&m_object);
    if (SUCCEEDED(hr))
        hr = ::OleSetContainedObject(m_object, TRUE);
    if (FAILED(hr)) {
        ReleaseObjects();
        return FALSE;
    }
    return TRUE;
}

BOOL CDataObject::SetBitmapFromFile(LPCSTR path)
{
    CImage image;
    if (!path || FAILED(image.Load(path)) || image.IsNull())
        return FALSE;
    CreateStaticObject((HBITMAP)image);
    image.Destroy();
    // The static object holds its own copy; the bitmap it was made from is gone.
    m_medium.hBitmap = NULL;
    return TRUE;
}

BOOL CDataObject::SetBitmapFromResource(HMODULE module, LPCSTR name)
{
    HBITMAP bitmap = (HBITMAP)::LoadImageA(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!bitmap)
        return FALSE;
    CreateStaticObject(bitmap);
    ::DeleteObject(bitmap);
    // The handle was just deleted, so it is cleared to make GetData refuse instead of copying a
    // dead bitmap.
    m_medium.hBitmap = NULL;
    return TRUE;
}

// Returns FALSE until a static object exists. The object and storage pointers are lent without
// AddRef, so the structure is usable only while this instance is alive.
BOOL CDataObject::FillReObject(REOBJECT* reobject, IOleClientSite* site)
{
    if (!reobject || !m_object || !m_storage)
        return FALSE;
    memset(reobject, 0, sizeof *reobject);
    reobject->cbStruct = sizeof(REOBJECT);
    // Places the object at the current selection rather than at a fixed character position.
    reobject->cp = REO_CP_SELECTION;
    reobject->poleobj = m_object;
    reobject->pstg = m_storage;
    reobject->polesite = site;
    reobject->dvaspect = DVASPECT_CONTENT;
    reobject->dwFlags = 0;
    m_object->GetUserClassID(&reobject->clsid);
    return TRUE;
}
