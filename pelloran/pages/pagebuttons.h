#pragma once
// CPageButtons: the parameter buttons of a page ("ButtonConfig.txt" entries whose page name is the
// page's title), each a skinned button with its edit field, made at the end of the page's start with the
// program-wide ids (CParameterWrite). A press starts the entry's write; the page forwards its commands
// 50000 to 50499 here. GUI thread; the page owns it.
#include <string>
#include <vector>

#include "framework/framework.h"
#include "pelloran/engine/channelmanager.h"

class CSkinButton;
class CSkinEdit;

class CPageButtons {
public:
    CPageButtons() = default;
    ~CPageButtons();
    CPageButtons(const CPageButtons&) = delete;
    CPageButtons& operator=(const CPageButtons&) = delete;

    void Create(CWnd* page, HDC backDC, const std::string& pageTitle);
    // A press of button `id`: true when the id is one of the program's parameter buttons.
    bool OnCommand(CWnd* page, UINT id, CChannelManager* engine);
    size_t Count() const { return m_buttons.size(); }

private:
    std::vector<CSkinButton*> m_buttons;
    std::vector<CSkinEdit*> m_edits;
};
