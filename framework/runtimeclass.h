#pragma once
// CRuntimeClass: the class name, size, base and (for DYNCREATE classes) factory of a framework class.
//
//   class CMyWnd : public CWnd { DECLARE_DYNAMIC(CMyWnd) ... };      // in the header
//   IMPLEMENT_DYNAMIC(CMyWnd, CWnd)                                 // in the .cpp
// DECLARE_DYNCREATE / IMPLEMENT_DYNCREATE add a factory, so RUNTIME_CLASS(CMyWnd)->CreateObject() or
// CRuntimeClass::FromName("CMyWnd")->CreateObject() makes a new object (the class needs a default constructor).
#include "framework/afx.h"

class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // A new object of the class, or null when it is not dynamically creatable.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    // The registered class of that name (exact comparison), or null.
    static const CRuntimeClass* FromName(LPCSTR className);
};

// Adds a class to the registry (for FromName) at static initialisation.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(const CRuntimeClass* cls);
    const CRuntimeClass* m_class;
    const AFX_CLASSINIT* m_next;
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

#define DECLARE_DYNAMIC(class_name) \
public: \
    static const CRuntimeClass class##class_name; \
    virtual CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* CreateObject();

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew) \
    const CRuntimeClass class_name::class##class_name = { \
        #class_name, (int)sizeof(class_name), pfnNew, RUNTIME_CLASS(base_class_name)}; \
    static AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name)); \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject() { return new class_name; } \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)
