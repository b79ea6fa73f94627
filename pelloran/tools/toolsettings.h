#pragma once
// What the tool settings window (CToolSetDlg) reads and writes, without the window: "toolbarpara.bin"
// (ToolbarParaRecord), "gobalpara" (GlobalParaRecord, the program's flags) and bytes 19 and 20 of
// "lastset.bin" (LastSetRecord), all in the working folder where the launcher keeps them (ShellPaths::Work).
//
// Open reads the three at the window's opening; Save writes them in this order, each whole through a
// temporary file, and gives the messages the window shows, in order. GUI thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/shellpaths.h"
#include "pelloran/shell/toolbarpararecord.h"

// The window's controls as Save takes them. A list without a selection is -1 (stored as 255).
struct ToolSettingsForm {
    uint16_t ButtonMask = 0;
    int Resolution = -1;
    int Layout = -1;
    int Pack = -1;
    std::string PageCount;  // the edit's text; its decimal value's low 8 bits are stored
    std::string Titles[ToolbarParaRecord::kTitleCount];
    int PageOrder[ToolbarParaRecord::kPageOrderCount] = {-1, -1, -1, -1, -1};
    bool SaveModeFixed = false;
    bool AutoEnter = false;
    bool English = false;
    bool HideDateTime = false;
    bool DisableLauncherButtons = false;
};

class CToolSettings {
public:
    struct Message {
        std::string Text;
        std::string Caption;
    };
    struct Opened {
        ToolbarParaRecord Toolbar;    // all zero when the file is missing
        bool ToolbarMissing = false;  // then the message "工具栏参数文件打开失败！"
        uint8_t SaveModeFixed = 0;    // "lastset.bin" bytes 19 and 20 (0 when it is missing)
        uint8_t AutoEnter = 0;
        bool FlagsRead = false;       // "gobalpara" was read into the program's flags
    };

    // Reads the files; "gobalpara" goes into `flags` (the program's GlobalPara()) when it can be read.
    static Opened Open(const ShellPaths& paths, GlobalParaRecord& flags);
    // The settings of `record` read into a form (the window's controls).
    static ToolSettingsForm FormOf(const ToolbarParaRecord& record);

    // Two equal page-order choices (every pair of the five compared).
    static bool HasDuplicatePageOrder(const int order[ToolbarParaRecord::kPageOrderCount]);
    // A title as a page caption can hold it: at most 19 bytes of GBK text, never half a character.
    static std::string FitTitle(const std::string& gbk);

    // Writes the form: nothing at all on a duplicate page order; else "toolbarpara.bin" (`record` keeps its
    // byte 111 as read), "lastset.bin" (bytes 19 and 20; the other 22 as the file holds them now) and
    // "gobalpara" (`flags` changed only when it was written). `english` picks the messages' language.
    static std::vector<Message> Save(const ShellPaths& paths, const ToolSettingsForm& form, ToolbarParaRecord& record,
                                     GlobalParaRecord& flags, bool english);

    static Message ToolbarFileMessage(bool english);
};
