/*
 * Passes a writer's handle from `file` to `previous` and closes it later, setting each pointer to
 * null so that no handle is closed twice. HandOver raises closePending, and DeferredClose acts
 * only on that flag.
 */
#include "pelloran/devicewindow/recordstate.h"

void CRecordState::HandOver()
{
    if (previous)
        fclose(previous);  // a second hand-over before the tick: never lose a handle
    previous = file;
    previousName = name;
    file = nullptr;
    closePending = 1;
}

void CRecordState::DeferredClose()
{
    if (!closePending)
        return;
    closePending = 0;
    if (previous) {
        fclose(previous);
        previous = nullptr;
        previousName.clear();
    }
}

void CRecordState::CloseCurrent()
{
    if (file) {
        fclose(file);
        file = nullptr;
    }
}

void CRecordState::CloseAll()
{
    CloseCurrent();
    // Raised by hand because DeferredClose returns at once without it.
    closePending = 1;
    DeferredClose();
}

bool CRecordState::Holds(const std::string& path) const
{
    // `name` outlives its handle after HandOver and CloseCurrent, so the handle is tested too.
    return !path.empty() && ((file && path == name) || (previous && path == previousName));
}
