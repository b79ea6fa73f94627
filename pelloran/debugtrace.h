#pragma once
// Debug traces of the frame road (full rings, failed sends): the debugger's output on Windows, nothing
// natively. They never reach the user.
void DebugTrace(const char* format, ...);
