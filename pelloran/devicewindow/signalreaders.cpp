/*
 * Finds a signal by name with a linear scan of the engine's table and turns its raw value into an
 * integer or a scaled double; both readers share the one lookup, so a null, empty or unknown name
 * reads as 0.
 */
#include "pelloran/devicewindow/signalreaders.h"

#include "pelloran/devicewindow/recordcells.h"
#include "pelloran/engine/channelmanager.h"

namespace {

const SignalRecord* First(const CChannelManager& engine, const char* name)
{
    if (!name || !*name)
        return nullptr;
    for (uint32_t i = 0; engine.signals && i < engine.signalCount; ++i)
        if (NameFieldEquals(engine.signals[i].name, sizeof engine.signals[i].name, name))
            return &engine.signals[i];
    return nullptr;
}

}  // namespace

uint32_t CSignalReaders::GetSignalInt(const CChannelManager& engine, const char* name)
{
    const SignalRecord* s = First(engine, name);
    return s ? (uint32_t)CRecordCells::RawValue(*s) : 0;
}

double CSignalReaders::GetSignalDouble(const CChannelManager& engine, const char* name)
{
    const SignalRecord* s = First(engine, name);
    // A type code above DATATYPE_PCHAR gives 0 as well, so no unknown type reaches the scaling.
    if (!s || s->dataType == DATATYPE_STR || s->dataType == DATATYPE_PCHAR || s->dataType > DATATYPE_PCHAR)
        return 0.0;
    return (double)CRecordCells::RawValue(*s) * s->factor + s->offset;
}
