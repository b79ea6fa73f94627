/*
 * Looks up a user text by its id in a constant table, with one column for each language. Texts
 * with format conversions are returned unformatted, so the caller must supply arguments of the
 * matching types.
 */
#include "pelloran/tools/rtdstexts.h"

namespace {

struct TextPair {
    const char* zh;
    const char* en;
};

// Rows are found by position alone, so they must stay in the order of RtdsTextId. Both columns of
// a row need the same conversions in the same order, since callers format either with the same
// arguments.
const TextPair kTexts[RTDS_TEXT_COUNT] = {
    {"请先选择配置文件.", "Select the configuration file first."},
    {"打开配置文件失败.", "Failed to open the configuration file."},
    {"请先获取存储信息.", "Get the storage information first."},
    {"输入条目数大于可读存储条目总数!",
     "The number of input entries is greater than the total number of readable storage entries."},
    {"条目区间输入错误!", "Item interval input error."},
    {"按时间读取需要先预览得到时间节点.", "Time reading requires previewing the time node."},
    {"时间输入错误，请重新输入.", "Time input error, please input again."},
    {"时间输入错误，请重新输入(通过预览时间定位条目节点).", "Time input error, please input again."},
    {"解析配置的条目长度(%d)大于设备条目长度(%d).",
     "The item layout (%d bytes) is longer than the device's item length (%d bytes)."},
    {"内存不足，无法读取%u个条目.", "Not enough memory to read %u entries."},
    {"Wait for a timeout.", "Wait for a timeout."},
    {"未收到信息", "No message received"},
    {"数据解析完成，文件保存在RecordDataFile下.", "The data is done and the file is saved in the recorddatafile."},
    {"数据未读取.", "Data unread."},
    {"请先选择配置文件!", "请先选择配置文件!"},
    {"RTDS.bin 创建失败：%s", "Failed to create RTDS.bin: %s"},
    {"路径过长：%s", "Path too long: %s"},
};

}  // namespace

const char* RtdsText(RtdsTextId id, bool english)
{
    // RTDS_TEXT_COUNT is no text of its own and gets the empty string too.
    if (id < 0 || id >= RTDS_TEXT_COUNT)
        return "";
    return english ? kTexts[id].en : kTexts[id].zh;
}
