#pragma once
// CMemoryDC: a double buffer. Drawing goes into a memory DC over `rect` of the target (in the target's
// coordinates); the destructor copies it to the target in one transfer. A (0, 0, 0, 0) rectangle means the
// target's clip box. copyFirst starts the buffer with the target's pixels. On a printer DC it draws straight
// to the target.
#include "framework/framework.h"

class CMemoryDC : public CDC {
public:
    CMemoryDC(CDC* target, CRect rect, BOOL copyFirst);
    ~CMemoryDC() override;
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    operator CMemoryDC*() { return this; }
    CMemoryDC* operator->() { return this; }
    const CRect& GetRect() const { return m_rect; }

private:
    CBitmap m_bitmap;
    HGDIOBJ m_oldBitmap;
    CDC* m_target;
    CRect m_rect;
    bool m_memory;
};
