/*
 * Builds a linked list of registered classes during static initialisation, then serves name
 * lookups from it. Base tests instead follow the m_pBaseClass chain of the class itself.
 */
#include "framework/runtimeclass.h"

#include <cstring>

#include "framework/object.h"

namespace {
// The constant initialiser is in place before constructors in other source files run, so
// registration order does not matter.
const AFX_CLASSINIT* g_firstClass = nullptr;  // written only during static initialisation
}

AFX_CLASSINIT::AFX_CLASSINIT(const CRuntimeClass* cls) : m_class(cls), m_next(g_firstClass)
{
    g_firstClass = this;
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
        if (c == base)
            return TRUE;
    }
    return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(LPCSTR className)
{
    if (!className)
        return nullptr;
    for (const AFX_CLASSINIT* c = g_firstClass; c; c = c->m_next) {
        if (strcmp(c->m_class->m_lpszClassName, className) == 0)
            return c->m_class;
    }
    return nullptr;
}
