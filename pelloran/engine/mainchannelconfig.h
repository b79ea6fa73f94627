#pragma once
// Readers of the channel configuration file (MainChannelConfig): GBK text, ";CH" channel lines, "@"
// signal lines, "@end", ";TAB", the two settings lines and the type definitions, with "#if 0" blocks.
// Every reader opens the file, reads it from the start and closes it before it returns. A faulty line is
// reported in a message box naming the file and the line; the reader then stops and the caller carries on
// with what was read.
#include <cstdint>
#include <string>

#include "pelloran/engine/channeltable.h"
#include "pelloran/engine/typerecord.h"

// Number of ";CH" lines outside skipped blocks; 0 when the file cannot be opened.
uint32_t CountChannels(const char* path);

// Number of lines outside skipped blocks that begin with "@" but not "@end"; 0 when the file cannot be opened.
uint32_t CountSignals(const char* path);

// Size of the SignalDataArea: ceil(length / 8) for every STR and PCHAR signal line; 0 when the file
// cannot be opened or a signal line has no separator.
uint32_t CountDataBytes(const char* path);

// Fills the channel and signal tables (sized by the counts above) and the data area from the file,
// checking type names against the 100 records of `typeTable`. Returns 1 when the whole file was read,
// 0 after a stop. `channelsCompleted` (optional) gets the number of channels closed by their "@end"
// before the reader stopped: only those are complete.
int ParseChannelConfig(const TypeRecord* typeTable, const char* path, ChannelRecord* channels, uint32_t channelCount,
                       SignalRecord* signals, uint32_t signalCount, uint8_t* dataArea, uint32_t dataSize,
                       uint32_t* channelsCompleted = nullptr);

// Number of TAB pages on the first ";TAB" line: 0 when there is none, when it lies in a skipped block or
// the file cannot be opened; 1 when that line has no separator.
uint8_t GetTabCount(const char* path);

// Names of the TAB pages from the first ";TAB" line into names[0 .. count-1]. 1 on success; 0 (after a
// message when the number of names does not match `count`) otherwise.
int GetTabNames(const char* path, std::string* names, int count);

// The settings lines ";隐藏tab界面:" and ";屏蔽通道数据接收不全提示:": 1 when the deciding line says "是".
int IsTabPageHidden(const char* path);
int IsIncompleteWarningSuppressed(const char* path);

// The type definitions (";SHOWTYPE", "&" lines, "&end"), read wherever they stand, into the 100 records
// of `table`; `declaredCount` gets the count of the ";SHOWTYPE" line. A missing file leaves both as they are.
void LoadTypeDefinitions(const char* path, TypeRecord* table, uint8_t* declaredCount);
