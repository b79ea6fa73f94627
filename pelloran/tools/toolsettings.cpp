/*
 * Turns the tool settings files into values for the window and a filled form back into files, with
 * no state of its own. Open loads the files, FormOf unpacks the toolbar record, and Save checks
 * the page order, then updates the caller's record and flags and writes them out. The caller must
 * keep the record from Open until Save, which alters it instead of building a new one.
 */
#include "pelloran/tools/toolsettings.h"

#include "pelloran/common/textnumber.h"
#include "pelloran/shell/lastsetrecord.h"
#include "pelloran/shell/settingsfile.h"

CToolSettings::Message CToolSettings::ToolbarFileMessage(bool english)
{
    return english ? Message{"Failed to open toolbar parameter file！", "tips"}
                   : Message{"工具栏参数文件打开失败！", "错误提示"};
}

CToolSettings::Opened CToolSettings::Open(const ShellPaths& paths, GlobalParaRecord& flags)
{
    Opened opened;
    const std::string toolbar = paths.Work(ShellPaths::kToolbarPara);
    opened.ToolbarMissing = !SettingsFile::Exists(toolbar);
    opened.Toolbar.Load(toolbar);
    LastSetRecord lastSet;
    lastSet.Load(paths.Work(ShellPaths::kLastSet));
    opened.SaveModeFixed = lastSet.SaveModeFixed;
    opened.AutoEnter = lastSet.AutoEnter;
    // Loaded into a local first, so that a failed read leaves the program's flags as they were.
    GlobalParaRecord read;
    if (read.Load(paths.Work(ShellPaths::kGlobalPara))) {
        flags = read;
        opened.FlagsRead = true;
    }
    return opened;
}

ToolSettingsForm CToolSettings::FormOf(const ToolbarParaRecord& r)
{
    ToolSettingsForm form;
    form.ButtonMask = r.ButtonMask;
    form.Resolution = r.ScreenSize;
    form.Layout = r.CustomerLayout;
    form.Pack = r.PackSelection;
    form.PageCount = std::to_string(r.CustomPageCount);
    for (int i = 0; i < ToolbarParaRecord::kTitleCount; ++i)
        form.Titles[i] = r.Title(i);
    for (int i = 0; i < ToolbarParaRecord::kPageOrderCount; ++i)
        form.PageOrder[i] = r.PageOrder[i];
    return form;
}

// Two lists without a selection count as equal too, both being -1, so at most one place can be
// left empty.
bool CToolSettings::HasDuplicatePageOrder(const int order[ToolbarParaRecord::kPageOrderCount])
{
    for (int i = 0; i < ToolbarParaRecord::kPageOrderCount; ++i)
        for (int j = i + 1; j < ToolbarParaRecord::kPageOrderCount; ++j)
            if (order[i] == order[j])
                return true;
    return false;
}

std::string CToolSettings::FitTitle(const std::string& gbk)
{
    size_t end = 0;
    for (size_t i = 0; i < gbk.size();) {
        const unsigned char c = (unsigned char)gbk[i];
        // A lead byte with nothing after it counts as one byte, so the scan never steps past the
        // end.
        const size_t width = c >= 0x81 && c <= 0xFE && i + 1 < gbk.size() ? 2 : 1;
        // Ten Chinese characters are 20 bytes: after nine of them, 18 + 2 is over 19 and the title
        // ends at 18 bytes.
        if (i + width > ToolbarParaRecord::kMaxTitle)
            break;
        i += width;
        end = i;
    }
    return gbk.substr(0, end);
}

std::vector<CToolSettings::Message> CToolSettings::Save(const ShellPaths& paths, const ToolSettingsForm& form,
                                                        ToolbarParaRecord& record, GlobalParaRecord& flags,
                                                        bool english)
{
    std::vector<Message> messages;
    if (HasDuplicatePageOrder(form.PageOrder)) {
        messages.push_back(english ? Message{"The same selection exists for page order.", "tips"}
                                   : Message{"页面顺序存在相同选择", "错误提示"});
        return messages;
    }
    record.ButtonMask = form.ButtonMask & 0x1FFF;
    record.ScreenSize = (uint8_t)form.Resolution;
    record.CustomerLayout = (uint8_t)form.Layout;
    // A page count of 300 is stored as 44, its low 8 bits.
    record.CustomPageCount = (uint8_t)AtoiValue(form.PageCount.c_str());
    record.PackSelection = (uint8_t)form.Pack;
    for (int i = 0; i < ToolbarParaRecord::kTitleCount; ++i)
        record.SetTitle(i, FitTitle(form.Titles[i]).c_str());
    for (int i = 0; i < ToolbarParaRecord::kPageOrderCount; ++i)
        record.PageOrder[i] = (uint8_t)form.PageOrder[i];
    // A failure here does not stop the save: the steps for the other two files still run.
    if (!record.Save(paths.Work(ShellPaths::kToolbarPara)))
        messages.push_back(ToolbarFileMessage(english));
    // Bytes 19 and 20 only: the launcher (of this or another instance) owns the others.
    LastSetRecord::SaveToolBytes(paths.Work(ShellPaths::kLastSet), form.SaveModeFixed ? 1 : 0, form.AutoEnter ? 1 : 0);

    // Starts from the current flags, so those the form does not carry keep their values.
    GlobalParaRecord next = flags;
    next.EnglishDisplay = form.English ? 1 : 0;
    next.HideDateTime = form.HideDateTime ? 1 : 0;
    next.DisableLauncherButtons = form.DisableLauncherButtons ? 1 : 0;
    if (!next.Save(paths.Work(ShellPaths::kGlobalPara))) {
        messages.push_back(Message{"File open failed:gobalpara", english ? "tips" : "错误提示"});
        return messages;
    }
    // flags still holds the old language here, which is why it is assigned only at the end. The
    // text is in the language being left; an unchanged choice gives no message.
    if (form.English && flags.EnglishDisplay == 0)
        messages.push_back(Message{"重启程序设置生效。", english ? "tips" : "提示"});
    else if (!form.English && flags.EnglishDisplay == 1)
        messages.push_back(Message{"Restart program Settings to take effect。", english ? "tips" : "提示"});
    flags = next;
    return messages;
}
