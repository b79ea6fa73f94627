/*
 * Creates pens through GDI and passes each new handle to Attach, whose result becomes the caller's
 * success value.
 */
#include "framework/pen.h"

IMPLEMENT_DYNAMIC(CPen, CGdiObject)

CPen* CPen::FromHandle(HPEN h)
{
    return static_cast<CPen*>(CGdiObject::FromHandle(h));
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    return Attach(::CreatePen(style, width, color));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* logPen)
{
    return Attach(::CreatePenIndirect(logPen));
}
