/*
 * Loads a key table from the resource module, then turns matching keystrokes into window commands.
 */
#include "framework/accelerators.h"

#include "framework/afx.h"

BOOL CAccelerators::Load(UINT id)
{
    m_table = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
    return m_table != NULL;
}

BOOL CAccelerators::Translate(HWND window, MSG* msg) const
{
    // Until a Load succeeds, m_table is NULL and keys pass on untranslated.
    if (!m_table || !window || !msg)
        return FALSE;
    return ::TranslateAcceleratorA(window, m_table, msg) != 0;
}
