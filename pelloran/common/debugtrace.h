#pragma once
// Debug traces of the frame road (full rings, failed sends): the debugger's output on Windows, nothing
// natively. They never reach the user.
void DebugTrace(const char* format, ...);

// Tests: every trace, formatted, also goes to `sink` (null: none). Set while no other thread traces.
typedef void (*DebugTraceSink)(const char* text);
void SetDebugTraceSink(DebugTraceSink sink);
