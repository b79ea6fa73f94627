/*
 * Sets up an off-screen bitmap in the constructor and copies it out in the destructor, so the
 * target must outlive this object. m_memory tells the destructor whether there is a buffer to copy
 * or only borrowed handles.
 */
#include "skinui/memorydc.h"

CMemoryDC::CMemoryDC(CDC* target, CRect rect, BOOL copyFirst)
    : m_oldBitmap(NULL), m_target(target), m_rect(rect), m_memory(false)
{
    if (!target)
        return;
    m_memory = !target->IsPrinting();
    if (!m_memory) {
        m_bPrinting = target->m_bPrinting;
        m_hDC = target->m_hDC;
        m_hAttribDC = target->m_hAttribDC;
        return;
    }
    if (!CreateCompatibleDC(target)) {
        m_memory = false;
        return;
    }
    if (m_rect.IsRectNull())
        target->GetClipBox(&m_rect);
    // Made from the target, since a new memory DC would yield a monochrome bitmap.
    m_bitmap.CreateCompatibleBitmap(target, m_rect.Width(), m_rect.Height());
    m_oldBitmap = ::SelectObject(m_hDC, m_bitmap.m_hObject);
    // Lets callers keep target coordinates: the rectangle's corner lands on bitmap pixel (0, 0).
    SetWindowOrg(m_rect.left, m_rect.top);
    if (copyFirst)
        ::BitBlt(m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), target->m_hDC, m_rect.left,
                 m_rect.top, SRCCOPY);
}

CMemoryDC::~CMemoryDC()
{
    if (m_memory && m_hDC) {
        ::BitBlt(m_target->m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left,
                 m_rect.top, SRCCOPY);
        ::SelectObject(m_hDC, m_oldBitmap);
    } else if (!m_memory) {
        // Borrowed from the target: not ours to delete.
        m_hDC = NULL;
        m_hAttribDC = NULL;
    }
}
