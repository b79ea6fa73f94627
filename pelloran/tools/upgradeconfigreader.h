#pragma once
// Readers of "updcfg.txt" and the files in its format: lines of at most 299 characters; lines beginning
// with "@" are skipped (and counted); the first other line holds 16 or 17 fields, each closed by "," or
// "，" (text after the last separator is ignored). Numbers are decimal and keep the low bits of their field.
//
// LoadUpgradeConfig fills UpgradeParameters (cleared first, so every failure leaves them cleared);
// ReadUpgradeFileName takes only field 6. Both report by result; UpgradeConfigMessage gives the window's
// message box for a result (the two readers word their English messages differently).
#include <cstdio>
#include <string>

#include "pelloran/tools/upgradeparameters.h"

enum UpgradeConfigStatus {
    UPGRADE_CONFIG_LOADED = 0,
    UPGRADE_CONFIG_NO_LINE,        // no parameter line (every line "@", or empty): nothing to say
    UPGRADE_CONFIG_NO_SEPARATOR,   // a parameter line without a separator: nothing to say
    UPGRADE_CONFIG_OPEN_FAILED,
    UPGRADE_CONFIG_MISSING_COMMA,  // fewer than 16 separators
    UPGRADE_CONFIG_EXTRA_COMMA,    // more than 17 separators
    UPGRADE_CONFIG_PATH_TOO_LONG   // a path of 250 characters or more: refused, never cut
};

struct UpgradeConfigResult {
    UpgradeConfigStatus Status = UPGRADE_CONFIG_LOADED;
    int Line = 0;  // the parameter line's number (the "@" lines before it counted)
};

enum {
    UPGRADE_MAX_LINE = 299,     // characters a line read
    UPGRADE_MAX_FILE_NAME = 247 // a longer field 6 leaves the name empty: "./" + name + terminator fit 250
};

UpgradeConfigResult LoadUpgradeConfig(const char* path, UpgradeParameters& out);
// Field 6 of the file (empty unless the result is UPGRADE_CONFIG_LOADED and the field fits).
UpgradeConfigResult ReadUpgradeFileName(const char* path, std::string& name);

// How the upgrade's readers (these two and the task file's) open their files: read only, so a read-only file
// loads. Tests put an opener of their own in place to see the mode (null: fopen again).
typedef FILE* (*UpgradeFileOpenFn)(const char* path, const char* mode);
void SetUpgradeFileOpener(UpgradeFileOpenFn open);
FILE* OpenUpgradeFileForReading(const char* path);

// The message box of a result (Text empty: nothing to show) in the language asked for.
struct UpgradeMessage {
    std::string Text;
    std::string Caption;
};
enum UpgradeConfigReaderKind { UPGRADE_READER_PARAMETERS, UPGRADE_READER_FILE_NAME };
UpgradeMessage UpgradeConfigMessage(const UpgradeConfigResult& result, const char* path, bool english,
                                    UpgradeConfigReaderKind reader);
// "路径过长：%s" / "Path too long: %s".
UpgradeMessage PathTooLongMessage(const char* path, bool english);
