/*
 * Gives typed access to the pen handle kept in the base class's m_hObject.
 */
#pragma once
// CPen: a GDI pen.
#include "framework/gdiobject.h"

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() {}
    // The result of CreatePen is dropped here; a caller that must know of failure uses the default
    // constructor and then CreatePen.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    static CPen* FromHandle(HPEN h);
    operator HPEN() const { return (HPEN)m_hObject; }
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePenIndirect(const LOGPEN* logPen);
    int GetLogPen(LOGPEN* logPen) const { return GetObject(sizeof(LOGPEN), logPen); }
};
