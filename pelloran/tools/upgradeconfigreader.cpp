#include "pelloran/tools/upgradeconfigreader.h"

#include <cstdio>
#include <cstring>

#include "pelloran/common/textnumber.h"
#include "pelloran/engine/findseparators.h"

namespace {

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
    if (!UpgradeParameters::PathFits(path)) {
        result.Status = UPGRADE_CONFIG_PATH_TOO_LONG;
        return result;
    }
    FILE* file = OpenUpgradeFileForReading(path);
    if (!file) {
        result.Status = UPGRADE_CONFIG_OPEN_FAILED;
        return result;
    }
    result.Status = UPGRADE_CONFIG_NO_LINE;
    while (fgets(line, (int)size, file)) {
        ++result.Line;
        if (line[0] != '@') {
            result.Status = UPGRADE_CONFIG_LOADED;
            break;
        }
    }
    fclose(file);
    return result;
}

// The parameter line with its separators (both readers), or the failure that ends the reading.
struct ParameterLine {
    char text[UPGRADE_MAX_LINE + 1];
    uint16_t positions[SEPARATOR_LIST_SIZE];
    uint8_t count = 0;
};

UpgradeConfigResult ReadParameterLine(const char* path, ParameterLine& line)
{
    UpgradeConfigResult result = FindParameterLine(path, line.text, sizeof line.text);
    if (result.Status != UPGRADE_CONFIG_LOADED)
        return result;
    FindSeparators(line.text, ASCII_COMMA, FULLWIDTH_COMMA, line.positions, &line.count);
    if (line.count == 0)
        result.Status = UPGRADE_CONFIG_NO_SEPARATOR;
    else if (line.count < kMinSeparators)
        result.Status = UPGRADE_CONFIG_MISSING_COMMA;
    else if (line.count > kMaxSeparators)
        result.Status = UPGRADE_CONFIG_EXTRA_COMMA;
    return result;
}

// Field n (from 1): the text between separator n - 1 (or the line start) and separator n.
std::string Field(const char* line, const uint16_t* positions, int n)
{
    size_t start = 0;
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
    return g_open(path, "rb");
}

UpgradeConfigResult LoadUpgradeConfig(const char* path, UpgradeParameters& out)
{
    out.Clear();
    ParameterLine parameters;
    const UpgradeConfigResult result = ReadParameterLine(path, parameters);
    if (result.Status != UPGRADE_CONFIG_LOADED)
        return result;
    const char* line = parameters.text;
    const uint16_t* positions = parameters.positions;
    const uint8_t count = parameters.count;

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
    ParameterLine parameters;
    const UpgradeConfigResult result = ReadParameterLine(path, parameters);
    if (result.Status != UPGRADE_CONFIG_LOADED)
        return result;
    const std::string text = Field(parameters.text, parameters.positions, 6);
    if (text.size() <= UPGRADE_MAX_FILE_NAME)
        name = text;
    return result;
}

namespace {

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
    message.Text = text + (path ? path : "");
    return message;
}
