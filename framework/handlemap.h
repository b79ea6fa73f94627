#pragma once
// CHandleMap: the temporary wrapper objects of one thread for handles that no framework object owns
// (what FromHandle returns for such handles). A wrapper lives while its handle is valid: the message
// loops prune wrappers of dead handles when idle, so a wrapper pointer may be kept as long as its
// handle lives, but not longer. Wrappers never destroy their handle.
#include <unordered_map>

#include "framework/afx.h"

template <typename Object, typename Handle>
class CHandleMap {
public:
    typedef BOOL (*IsAliveFn)(Handle);
    typedef Object* (*CreateFn)(Handle);   // a new wrapper that refers to the handle
    typedef void (*DestroyFn)(Object*);    // detaches the handle and deletes the wrapper

    CHandleMap(IsAliveFn isAlive, CreateFn create, DestroyFn destroy)
        : m_isAlive(isAlive), m_create(create), m_destroy(destroy) {}
    ~CHandleMap() { Clear(); }

    Object* Lookup(Handle h) const
    {
        auto it = m_map.find(h);
        return it == m_map.end() ? nullptr : it->second;
    }

    Object* FromHandle(Handle h)
    {
        if (!h)
            return nullptr;
        Object* obj = Lookup(h);
        if (!obj) {
            obj = m_create(h);
            m_map[h] = obj;
        }
        return obj;
    }

    void Remove(Handle h)
    {
        auto it = m_map.find(h);
        if (it != m_map.end()) {
            Object* obj = it->second;
            m_map.erase(it);
            m_destroy(obj);
        }
    }

    void Prune()
    {
        for (auto it = m_map.begin(); it != m_map.end();) {
            if (m_isAlive(it->first)) {
                ++it;
                continue;
            }
            Object* obj = it->second;
            it = m_map.erase(it);
            m_destroy(obj);
        }
    }

    void Clear()
    {
        for (auto& entry : m_map)
            m_destroy(entry.second);
        m_map.clear();
    }

    size_t Size() const { return m_map.size(); }

private:
    CHandleMap(const CHandleMap&) = delete;
    CHandleMap& operator=(const CHandleMap&) = delete;

    IsAliveFn m_isAlive;
    CreateFn m_create;
    DestroyFn m_destroy;
    std::unordered_map<Handle, Object*> m_map;
};
