/*
 * Feeds a configuration file to its readers piece by piece and tracks which conditional block the
 * current piece is in. Callers advance with Next, then offer the piece to Directive before testing
 * Skipping.
 */
#include "pelloran/engine/configlinereader.h"

#include <cstdarg>
#include <cstring>

#include "os/messagesink.h"

// Only the pointer to the path is kept, so the caller's string must outlive the reader.
CConfigLineReader::CConfigLineReader(const char* path)
    : file(path ? fopen(path, "rb") : nullptr), path(path ? path : ""), lineNumber(0), skipDepth(0), ifOneOpen(false)
{
    line[0] = 0;
}

CConfigLineReader::~CConfigLineReader()
{
    if (file)
        fclose(file);
}

bool CConfigLineReader::Next()
{
    if (!file || !fgets(line, CONFIG_LINE_SIZE, file)) {
        line[0] = 0;
        return false;
    }
    ++lineNumber;
    return true;
}

bool CConfigLineReader::StartsWith(const char* key) const
{
    return strncmp(line, key, strlen(key)) == 0;
}

bool CConfigLineReader::Directive()
{
    if (StartsWith("#if 0")) {
        ++skipDepth;
        return true;
    }
    if (StartsWith("#if 1")) {
        ifOneOpen = true;
        return true;
    }
    if (StartsWith("#endif")) {
        // An open "#if 1" takes the "#endif" for itself, leaving the skip depth unchanged.
        if (!ifOneOpen)
            --skipDepth;
        ifOneOpen = false;
        return true;
    }
    return false;
}

void ShowConfigError(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    os::ShowMessage(text, "错误提示");
}
