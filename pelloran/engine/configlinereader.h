#pragma once
// Line reading shared by the channel configuration readers: the file is opened in binary mode and read
// in pieces of at most 299 bytes (a longer line becomes several pieces, each counted as a line), line
// numbers count every piece from 1, and the "#if 0" / "#if 1" / "#endif" block state is kept.
#include <cstdio>

enum { CONFIG_LINE_SIZE = 300 };

class CConfigLineReader {
public:
    explicit CConfigLineReader(const char* path);
    ~CConfigLineReader();
    CConfigLineReader(const CConfigLineReader&) = delete;
    CConfigLineReader& operator=(const CConfigLineReader&) = delete;

    bool IsOpen() const { return file != nullptr; }

    // Reads the next line (or piece) into Line(); false at the end of the file.
    bool Next();
    const char* Line() const { return line; }
    int LineNumber() const { return lineNumber; }
    const char* Path() const { return path; }

    // Block state. Directive() updates it when the current line is a directive and then returns true
    // (a directive is never data); Skipping() is true while lines are passed over.
    bool Directive();
    bool Skipping() const { return skipDepth != 0; }

    // True when the current line begins with `key`.
    bool StartsWith(const char* key) const;

private:
    FILE* file;
    const char* path;
    char line[CONFIG_LINE_SIZE];
    int lineNumber;
    int skipDepth;
    bool ifOneOpen;
};

// Shows a configuration error: printf-style text in a message box without owner, caption "错误提示".
void ShowConfigError(const char* format, ...)
#ifdef __GNUC__
    __attribute__((format(printf, 1, 2)))
#endif
    ;
