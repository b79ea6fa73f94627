#include "pelloran/sources/sentmessagewait.h"

#include <windows.h>

void HandleSentMessages(void*)
{
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_SENDMESSAGE);
    MSG msg;
    // Peeking lets the system deliver the sent messages; PM_QS_SENDMESSAGE takes nothing from the queue.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}
