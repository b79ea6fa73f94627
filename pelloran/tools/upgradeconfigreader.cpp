/*
 * Turns the parameter line of an upgrade configuration into UpgradeParameters, or into its file
 * name alone, and words the message box for a failure. Both loaders take the same path: find the
 * line, locate its separators, check their count, then cut fields out by position. A stage runs
 * only while the result is still UPGRADE_CONFIG_LOADED, and the line number found in the first
 * stage stays in the result for the message. The function that opens files is shared state, which
 * tests can replace.
 */
#include "pelloran/tools/upgradeconfigreader.h"

#include <cstdio>
#include <cstring>

#include "pelloran/common/textnumber.h"
#include "pelloran/engine/findseparators.h"

namespace {

// The seventeenth separator is optional: it closes the field for SaveRestoreFlag.
enum { kMinSeparators = 16, kMaxSeparators = 17 };

FILE* OpenWithFopen(const char* path, const char* mode)
{
    return fopen(path, mode);
}

UpgradeFileOpenFn g_open = &OpenWithFopen;

// The parameter line of the file: the first line that does not begin with "@", with its number.
UpgradeConfigResult FindParameterLine(const char* path, char* line, size_t size)
{
    UpgradeConfigResult result;
    // Tested before the open, so a path that does not fit never reaches the opener.
    if (!UpgradeParameters::PathFits(path)) {
        result.Status = UPGRADE_CONFIG_PATH_TOO_LONG;
        return result;
    }
    FILE* file = OpenUpgradeFileForReading(path);
    if (!file) {
        result.Status = UPGRADE_CONFIG_OPEN_FAILED;
        return result;
    }
    // Preset for the loop ending without a match.
    result.Status = UPGRADE_CONFIG_NO_LINE;
    while (fgets(line, (int)size, file)) {
        // Counted before the test, so numbers start at 1: two "@" lines and then the parameters
        // give 3.
        ++result.Line;
        if (line[0] != '@') {
            result.Status = UPGRADE_CONFIG_LOADED;
            break;
        }
    }
    fclose(file);
    return result;
}

// The separators of the parameter line, or the failure their count means.
UpgradeConfigStatus Separators(const char* line, uint16_t* positions, uint8_t* count)
{
    FindSeparators(line, ASCII_COMMA, FULLWIDTH_COMMA, positions, count);
    // Zero has to be tested first: it is also below the minimum and would otherwise be reported as
    // a missing comma, with a message box.
    if (*count == 0)
        return UPGRADE_CONFIG_NO_SEPARATOR;
    if (*count < kMinSeparators)
        return UPGRADE_CONFIG_MISSING_COMMA;
    if (*count > kMaxSeparators)
        return UPGRADE_CONFIG_EXTRA_COMMA;
    return UPGRADE_CONFIG_LOADED;
}

// Field n (from 1): the text between separator n - 1 (or the line start) and separator n.
std::string Field(const char* line, const uint16_t* positions, int n)
{
    size_t start = 0;
    // A position is that of a separator's first byte; "," takes one byte and the other separator
    // two. In "7,12," the positions are 1 and 4, so field 2 runs from 2 up to, but not including,
    // 4.
    if (n > 1) {
        const uint16_t before = positions[n - 2];
        start = before + (line[before] == ',' ? 1 : 2);
    }
    const size_t end = positions[n - 1];
    return end > start ? std::string(line + start, end - start) : std::string();
}

}  // namespace

void SetUpgradeFileOpener(UpgradeFileOpenFn open)
{
    g_open = open ? open : &OpenWithFopen;
}

FILE* OpenUpgradeFileForReading(const char* path)
{
    // Binary mode keeps a carriage return at the line end; it does no harm after the last
    // separator, where Field does not read.
    return g_open(path, "rb");
}

UpgradeConfigResult LoadUpgradeConfig(const char* path, UpgradeParameters& out)
{
    out.Clear();
    char line[UPGRADE_MAX_LINE + 1];
    UpgradeConfigResult result = FindParameterLine(path, line, sizeof line);
    if (result.Status != UPGRADE_CONFIG_LOADED)
        return result;
    uint16_t positions[SEPARATOR_LIST_SIZE];
    uint8_t count = 0;
    result.Status = Separators(line, positions, &count);
    if (result.Status != UPGRADE_CONFIG_LOADED)
        return result;

    // Indexed by field number, so entry 0 is a filler. Entries 2, 3 and 6 are null because those
    // fields have branches of their own below; without its branch, such a field would be written
    // through null. The upper limit on separators keeps n within the last entry, 17. With 16
    // separators SaveRestoreFlag stays as Clear left it.
    uint8_t* const bytes[] = {nullptr,       &out.DevNo,     nullptr,     nullptr,        &out.StartAddr,
                              &out.EndAddr,  nullptr,        &out.CommandPf, &out.CommandPs, &out.DataPf,
                              &out.DataPs,   &out.AnsPf,     &out.AnsPs,  &out.AccessVal, &out.EndVal,
                              &out.ErrVal,   &out.CheckErrVal, &out.SaveRestoreFlag};
    for (int n = 1; n <= count; ++n) {
        const std::string text = Field(line, positions, n);
        if (n == 2) {
            // Four bytes as they stand; a shorter text is padded with zero bytes.
            memset(out.ManuInfo, 0, sizeof out.ManuInfo);
            memcpy(out.ManuInfo, text.data(), text.size() < 4 ? text.size() : 4);
        } else if (n == 3) {
            out.HardVer = (uint16_t)AtoiValue(text.c_str());
        } else if (n == 6) {
            // A name that is too long is passed over without changing the status, so the load
            // still counts as successful.
            if (text.size() <= UPGRADE_MAX_FILE_NAME)
                out.SetFileName(text.c_str());
        } else {
            *bytes[n] = (uint8_t)AtoiValue(text.c_str());
        }
    }
    return result;
}

UpgradeConfigResult ReadUpgradeFileName(const char* path, std::string& name)
{
    name.clear();
    char line[UPGRADE_MAX_LINE + 1];
    UpgradeConfigResult result = FindParameterLine(path, line, sizeof line);
    if (result.Status != UPGRADE_CONFIG_LOADED)
        return result;
    uint16_t positions[SEPARATOR_LIST_SIZE];
    uint8_t count = 0;
    result.Status = Separators(line, positions, &count);
    if (result.Status != UPGRADE_CONFIG_LOADED)
        return result;
    // The count check above guarantees that separator 6 exists. The result can be
    // UPGRADE_CONFIG_LOADED with an empty name, so callers have to look at both.
    const std::string text = Field(line, positions, 6);
    if (text.size() <= UPGRADE_MAX_FILE_NAME)
        name = text;
    return result;
}

namespace {

// The format must take a string and then an int, in that order; text beyond the buffer is cut.
std::string Format(const char* format, const char* path, int line)
{
    char text[UPGRADE_MAX_LINE * 2 + 200];
    snprintf(text, sizeof text, format, path, line);
    return text;
}

}  // namespace

UpgradeMessage UpgradeConfigMessage(const UpgradeConfigResult& result, const char* path, bool english,
                                    UpgradeConfigReaderKind reader)
{
    const bool parameters = reader == UPGRADE_READER_PARAMETERS;
    UpgradeMessage message;
    message.Caption = english ? "tips" : "错误提示";
    switch (result.Status) {
    case UPGRADE_CONFIG_OPEN_FAILED:
        message.Text = !english ? "升级配置文件 updcfg.txt 打开失败\n请仔细核对文件是否存在及其正确性！"
                       : parameters ? "File Open Failed: updcfg.txt\nPlease carefully check the existence and "
                                      "correctness of the document!"
                                    : " Failed to open the upgrade profile:updcfg.txt\nPlease carefully check the "
                                      "existence and correctness of the document！";
        break;
    case UPGRADE_CONFIG_MISSING_COMMA:
        message.Text = Format(!english    ? "文件：%s，第%d行缺少一个逗号！"
                              : parameters ? "File：%s，The %d line is missing a comma！"
                                           : "file：%s，The %d line have missing a comma.",
                              path, result.Line);
        break;
    case UPGRADE_CONFIG_EXTRA_COMMA:
        message.Text = Format(!english    ? "文件：%s，第%d行多了一个逗号！"
                              : parameters ? "File：%s，The %d line has an an extra comma!"
                                           : "file：%s，The %d line have an extra comma.",
                              path, result.Line);
        break;
    case UPGRADE_CONFIG_PATH_TOO_LONG:
        return PathTooLongMessage(path, english);
    // These results keep the caption but no text, so the text, not the caption, tells whether
    // there is a message.
    default:
        break;
    }
    return message;
}

UpgradeMessage PathTooLongMessage(const char* path, bool english)
{
    UpgradeMessage message;
    message.Caption = english ? "tips" : "错误提示";
    std::string text = english ? "Path too long: " : "路径过长：";
    // A null path adds nothing, as a string cannot be built from a null pointer.
    message.Text = text + (path ? path : "");
    return message;
}
