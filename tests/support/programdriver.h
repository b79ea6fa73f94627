#pragma once
// What the driver programs share (tests/flashhistory/readerdriver.cpp, tests/upgrade/upgradedriver.cpp):
// each plays the user of the real Pelloran.exe from outside, a second program in the same Wine prefix that
// sends the windows' controls the messages of clicks and typing. Between steps it prints "stage NAME"
// (flushed) and waits for a line on its standard input, so that the calling script
// (tests/support/programshots.sh) can take a screenshot. A step that cannot go on ends the program with a
// message named after the driver (SetName) and exit code 1.
#include <windows.h>

#include <string>

namespace programdriver {

void SetName(const char* name);

// The launcher: the visible window with the tool list and the tool button (waits up to 20 s).
HWND WaitLauncher();
// Whether the launcher speaks English (its tool button reads "Start Tool").
bool IsEnglish(HWND launcher);
// The first visible top-level window of this title (and class, when given), waited for.
HWND WaitWindow(const char* title, const char* cls = NULL, int seconds = 20);
// "stage NAME" printed; returns at the script's line, ends the program when the script has gone.
void Stage(const char* name);

void Click(HWND dlg, int id);
void SetText(HWND dlg, int id, const char* text);
std::string Text(HWND dlg, int id);

// The launcher's CAN source on CAN1 of the stand-in adapter at its third bit rate, the device at `address`,
// tool `tool` of the list, then the tool button.
void StartTool(HWND launcher, const char* address, int tool);

}  // namespace programdriver
