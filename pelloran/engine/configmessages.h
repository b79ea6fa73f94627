#pragma once
// Texts of the configuration readers' messages. The first two arguments are always the file and the line.
#define MSG_MISSING_COMMA "文件：%s，第%d行缺少一个逗号！"
#define MSG_EXTRA_COMMA "文件：%s，第%d行多了一个逗号！"
#define MSG_BAD_DIRECTION "文件：%s，第%d行\n通道方向：%s 无法识别\n请参考:RECV，SEND"
#define MSG_BAD_FRAME_TYPE "文件：%s，第%d行\n通道类型：%s 无法识别\n请参考:G,S,N,M,E"
#define MSG_BAD_BYTE_ORDER "文件：%s，第%d行\n字节顺序：%s 无法识别\n请参考:L,B"
#define MSG_BAD_SEND_ENABLE "文件：%s，第%d行\n通道使能：%s 无法识别\n请参考:ENABLE,DISABLE"
#define MSG_BAD_DATA_TYPE \
    "文件：%s，第%d行\n数据类型：%s 无法识别\n请参考:INT8，UINT8，INT16，UING16，INT32，UINT32，STR,PCHAR"
#define MSG_BAD_SAVE_FLAG "文件：%s，第%d行\n数据保存标示：%s 无法识别\n请参考:TRUE,FALSE"
#define MSG_BAD_TYPE_NAME "文件：%s，第%d行\n类型编号：%s 无法识别，请仔细核对"
#define MSG_TAB_COUNT "文件：%s，第%d行\ntab总数:%d与配置的tab名字数量不符，\n请仔细核对！"
#define MSG_TYPE_COUNT "文件：%s\n类型种类数目：%d 与实际配置的数目：%d 不符"

// Lines beyond the tables of the engine: refused the same way.
#define MSG_TOO_MANY_FIELDS "文件：%s，第%d行的字段超过%d个！"
#define MSG_TOO_MANY_CHANNELS "文件：%s，第%d行\n通道数目超过%d个，其后的通道无法读取"
#define MSG_TEXT_TOO_LONG "文件：%s，第%d行\n%s：%s 超过%d个字符"
#define MSG_SIGNAL_OUTSIDE "文件：%s，第%d行\n信号：%s 超出通道的数据长度，请核对起始位和长度"
#define MSG_TOO_MANY_FRAMES "文件：%s，第%d行\n通道：%s 的帧数超过%d，请核对信号长度"
#define MSG_TOO_MANY_TYPES "文件：%s，第%d行\n类型种类数目超过%d"
#define MSG_TOO_MANY_ENTRIES "文件：%s，第%d行\n类型：%s 的条目数%d超过%d"
#define MSG_TABLE_TOO_LARGE "文件：%s\n通道表过大（%u个通道，%u个信号），无法建立"

#define LABEL_SIGNAL_NAME "信号名称"
#define LABEL_DISPLAY_FORMAT "显示格式"
#define LABEL_TYPE_NAME "类型编号"
#define LABEL_TYPE_TEXT "类型文字"
