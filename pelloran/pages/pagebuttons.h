#pragma once
// CPageButtons: the parameter buttons of a page: one skinned button with its edit field for each of the
// device window's "ButtonConfig.txt" records whose page name is the page's title, made at the end of the
// page's start with ids the window hands out (buttons from 50000, edits from 50500). A press checks the
// edit's text as a value of the record's set signal ("数据：%s设置值无效." when it is none) and hands it
// to the window, which starts the write and watches its read-back. GUI thread; the page owns it.
#include <string>
#include <vector>

#include "framework/framework.h"

class CSkinButton;
class CSkinEdit;
class IDeviceWindow;

class CPageButtons {
public:
    CPageButtons() = default;
    ~CPageButtons();
    CPageButtons(const CPageButtons&) = delete;
    CPageButtons& operator=(const CPageButtons&) = delete;

    // Nothing without a window.
    void Create(IDeviceWindow* window, CWnd* page, HDC backDC, const std::string& pageTitle);
    // A button command of the page: true when it was one of this page's parameter buttons.
    bool OnCommand(CWnd* page, UINT id);
    size_t Count() const { return m_buttons.size(); }

private:
    IDeviceWindow* m_window = nullptr;
    std::vector<CSkinButton*> m_buttons;
    std::vector<CSkinEdit*> m_edits;
    std::vector<UINT> m_ids;
};
