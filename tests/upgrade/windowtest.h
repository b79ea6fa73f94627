#pragma once
// What the Windows tests and the benchmark of the device tools share: whole files (Windows paths; a native
// path becomes "Z:" + path under Wine), control texts and clicks, and screenshots of a window.
#include <windows.h>

#include <string>

namespace windowtest {

std::string ReadFileText(const std::string& path);
bool WriteFileText(const std::string& path, const std::string& bytes);
std::string Text(HWND dlg, int id);
// A click as a button sends it (BN_CLICKED); check boxes need BM_CLICK to toggle.
void Click(HWND dlg, int id);
// The window as the screen shows it (children included), as PNG `name` in the native folder `folder`
// (made with its parents).
void Screenshot(HWND window, const std::string& folder, const char* name);

}  // namespace windowtest
