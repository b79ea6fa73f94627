#pragma once
// A wait step for the GUI thread while it waits for a worker thread's stop acknowledgement: handles the
// messages that other threads send to this thread's windows (the replay dispatch thread's
// WM_DEVICE_REFRESH), so a thread blocked in SendMessage can finish. Posted messages stay queued.
// Pass it to CReplayDispatcher::Stop (context unused).
void HandleSentMessages(void* context);
