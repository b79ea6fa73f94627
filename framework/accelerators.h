#pragma once
// CAccelerators: a window's accelerator table from the resources. A window offers its keyboard messages
// to Translate in its PreTranslateMessage; a translated key arrives as WM_COMMAND with the entry's id.
// The table is a resource of the module and needs no freeing.
#include <windows.h>

class CAccelerators {
public:
    CAccelerators() : m_table(NULL) {}
    // FALSE when the module has no such table.
    BOOL Load(UINT id);
    HACCEL Handle() const { return m_table; }
    // TRUE when `msg` was a key of the table (its command has been sent to `window`).
    BOOL Translate(HWND window, MSG* msg) const;

private:
    HACCEL m_table;
};
