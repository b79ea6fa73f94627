#pragma once
// Intrusive shared pointer: the target's first field is a 32-bit count, 0 when it is constructed.
// Used for cell-record holders and sheet objects, which the workbook and its callers share.
#include <cstdint>

namespace Xls {
namespace RefCount {

template <typename T>
class SmartPtr {
public:
    SmartPtr(T* target = nullptr) : m_target(target) { Raise(m_target); }
    SmartPtr(const SmartPtr& other) : m_target(other.m_target) { Raise(m_target); }
    ~SmartPtr() { Lower(m_target); }

    // The new target is raised before the old one is lowered, so assigning a pointer to the
    // object already held never frees it.
    SmartPtr& operator=(T* target)
    {
        Raise(target);
        T* old = m_target;
        m_target = target;
        Lower(old);
        return *this;
    }
    SmartPtr& operator=(const SmartPtr& other) { return *this = other.m_target; }

    T* Get() const { return m_target; }
    T* operator->() const { return m_target; }
    T& operator*() const { return *m_target; }
    explicit operator bool() const { return m_target != nullptr; }

private:
    static void Raise(T* t)
    {
        if (t) ++t->refCount;
    }
    static void Lower(T* t)
    {
        if (t && --t->refCount == 0) delete t;
    }
    T* m_target;
};

}  // namespace RefCount
}  // namespace Xls
