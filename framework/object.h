#pragma once
// CObject: root of the framework's classes, with the run-time class query.
#include "framework/runtimeclass.h"

class CObject {
public:
    virtual ~CObject() {}
    virtual CRuntimeClass* GetRuntimeClass() const;
    // TRUE when the object's class is the given class or derives from it.
    BOOL IsKindOf(const CRuntimeClass* cls) const;

    static const CRuntimeClass classCObject;

protected:
    CObject() {}

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};
