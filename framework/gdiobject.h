#pragma once
// CGdiObject: owner of one GDI object handle (pen, brush, font, bitmap, region); the destructor deletes
// the handle it owns. Attach takes ownership of a handle, Detach gives it up.
#include "framework/object.h"

class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() : m_hObject(NULL) {}
    ~CGdiObject() override;

    // A temporary wrapper (see CHandleMap) for a handle; null for a null handle.
    static CGdiObject* FromHandle(HGDIOBJ h);

    // Unlike MFC this needs a valid object: C++ does not allow calls through a null pointer.
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    BOOL Attach(HGDIOBJ h);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, LPVOID buffer) const;
    UINT GetObjectType() const;
    BOOL CreateStockObject(int index);
    BOOL UnrealizeObject();

    HGDIOBJ m_hObject;

    // Frees the temporary GDI wrappers of this thread whose handles are gone.
    static void PruneTempObjects();
};
