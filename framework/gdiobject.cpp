/*
 * Manages GDI handles in two ways. Attach and CreateStockObject put a handle in an owning object
 * and count it in g_owned; Detach lowers the count, and DeleteObject goes through Detach.
 * FromHandle instead returns a wrapper from a per-thread map, which neither counts nor deletes its
 * handle.
 */
#include "framework/gdiobject.h"

#include <atomic>

#include "framework/bitmap.h"
#include "framework/brush.h"
#include "framework/font.h"
#include "framework/handlemap.h"
#include "framework/pen.h"
#include "framework/rgn.h"
#include "framework/wrappercounts.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)

namespace {

BOOL IsGdiHandleAlive(HGDIOBJ h)
{
    return ::GetObjectType(h) != 0;
}

// The wrapper's class follows the handle's kind, so CFont::FromHandle and CGdiObject::FromHandle of
// one handle give the same object.
const CRuntimeClass* WrapperClass(HGDIOBJ h)
{
    switch (::GetObjectType(h)) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return RUNTIME_CLASS(CPen);
    case OBJ_BRUSH: return RUNTIME_CLASS(CBrush);
    case OBJ_FONT: return RUNTIME_CLASS(CFont);
    case OBJ_BITMAP: return RUNTIME_CLASS(CBitmap);
    case OBJ_REGION: return RUNTIME_CLASS(CRgn);
    default: return RUNTIME_CLASS(CGdiObject);
    }
}

// Shared by all threads, hence atomic, while the wrapper map is separate for each thread.
std::atomic<long> g_owned{0};

CGdiObject* CreateWrapper(HGDIOBJ h)
{
    const CRuntimeClass* cls = WrapperClass(h);
    CGdiObject* obj;
    if (cls == RUNTIME_CLASS(CPen))
        obj = new CPen;
    else if (cls == RUNTIME_CLASS(CBrush))
        obj = new CBrush;
    else if (cls == RUNTIME_CLASS(CFont))
        obj = new CFont;
    else if (cls == RUNTIME_CLASS(CBitmap))
        obj = new CBitmap;
    else if (cls == RUNTIME_CLASS(CRgn))
        obj = new CRgn;
    else
        obj = new CGdiObject;
    // Set directly rather than through Attach, so the wrapper does not count as an owner.
    obj->m_hObject = h;
    return obj;
}

void DestroyWrapper(CGdiObject* obj)
{
    // Cleared first, because the destructor calls DeleteObject, which would otherwise delete a
    // handle the wrapper does not own and lower g_owned.
    obj->m_hObject = NULL;
    delete obj;
}

CHandleMap<CGdiObject, HGDIOBJ>& TempMap()
{
    static thread_local CHandleMap<CGdiObject, HGDIOBJ> map(IsGdiHandleAlive, CreateWrapper, DestroyWrapper);
    return map;
}

}  // namespace

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h)
{
    // A handle value may have been freed and reused for another kind of object since its wrapper was made.
    CGdiObject* obj = TempMap().Lookup(h);
    // If a freed pen's handle value now names a font, the old CPen wrapper is dropped here and the
    // call below makes a CFont. Pointers to the old wrapper end with it.
    if (obj && obj->GetRuntimeClass() != WrapperClass(h))
        TempMap().Remove(h);
    return TempMap().FromHandle(h);
}

void CGdiObject::PruneTempObjects()
{
    TempMap().Prune();
}

BOOL CGdiObject::Attach(HGDIOBJ h)
{
    if (!h)
        return FALSE;
    // Runs after the null test, so attaching the result of a failed creation keeps the current
    // object.
    DeleteObject();
    m_hObject = h;
    ++g_owned;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (h)
        --g_owned;
    m_hObject = NULL;
    return h;
}

long WrapperGdiObjects()
{
    return g_owned;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detaching first leaves the wrapper empty and the count lowered, whatever the system's delete
    // returns.
    HGDIOBJ h = Detach();
    return ::DeleteObject(h);
}

int CGdiObject::GetObject(int size, LPVOID buffer) const
{
    return m_hObject ? ::GetObjectA(m_hObject, size, buffer) : 0;
}

UINT CGdiObject::GetObjectType() const
{
    return m_hObject ? (UINT)::GetObjectType(m_hObject) : 0;
}

BOOL CGdiObject::CreateStockObject(int index)
{
    HGDIOBJ h = ::GetStockObject(index);
    if (!h)
        return FALSE;
    // The old object is released only once the stock handle is known to exist, so a bad index
    // changes nothing.
    DeleteObject();
    m_hObject = h;  // deleting a stock object is harmless: the system ignores it
    ++g_owned;
    return TRUE;
}

BOOL CGdiObject::UnrealizeObject()
{
    return m_hObject ? ::UnrealizeObject(m_hObject) : FALSE;
}
