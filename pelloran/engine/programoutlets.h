#pragma once
// What the channel engine hands to the rest of the program: frames to the program's one send ring, lines to
// "MsgLog.csv", and the caption of its message boxes. CCommonFunc owns all three and implements these;
// the engine reaches them here so that it need not include the helper that is built on it.
class CCanBuffer;

CCanBuffer* ProgramSendRing();
void AppendProgramMsgLog(const char* text);
const char* ProgramMessageCaption();
