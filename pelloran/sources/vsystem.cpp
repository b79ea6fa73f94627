/*
 * Gives the launcher's interface its empty defaults, which a device window overrides as needed,
 * and implements the frame ring they share. SetCanDta moves only the write index and PopFrame only
 * the read index; equal indexes mean an empty ring.
 */
#include "pelloran/sources/vsystem.h"

#include <cstdio>

CVSystem::CVSystem() : m_readIndex(0), m_writeIndex(0), m_time(0)
{
    fputs("CVSystem\n", stdout);
}

CVSystem::~CVSystem() {}

void CVSystem::CloseSystem() {}
void CVSystem::Reserved2() {}
void CVSystem::Reserved3() {}
void CVSystem::Reserved4() {}
void CVSystem::Reserved5() {}
void CVSystem::Reserved6() {}
void CVSystem::Reserved7() {}
void CVSystem::WriteRecordTxt() {}
void CVSystem::WriteRecordXls(uint32_t) {}
void CVSystem::WriteRecordCsv() {}
void CVSystem::ProcessFrames(uint32_t) {}

TaggedCanFrame* CVSystem::NextSendFrame(TaggedCanFrame*)
{
    return nullptr;
}

void CVSystem::SetAddress(uint8_t) {}

uint8_t CVSystem::GetAddress()
{
    return 0;
}

void CVSystem::Reserved15(uint32_t) {}

void CVSystem::SetCanDta(const CanFrame* frame)
{
    if (!frame)
        return;
    // One slot stays unused to tell full from empty: with the write index at 399 and the read
    // index at 0, next is 0 and the record is dropped.
    uint16_t next = (uint16_t)((m_writeIndex + 1) % kRingSize);
    if (next == m_readIndex)
        return;
    m_frameRing[m_writeIndex] = *frame;
    m_writeIndex = next;
}

CanFrame* CVSystem::PopFrame(CanFrame* frame)
{
    if (!frame || m_readIndex == m_writeIndex)
        return nullptr;
    *frame = m_frameRing[m_readIndex];
    m_readIndex = (uint16_t)((m_readIndex + 1) % kRingSize);
    return frame;
}
