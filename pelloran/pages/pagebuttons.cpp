/*
 * Builds a button and edit pair for each configuration entry that names the page, and passes a
 * press on to the parameter write. Create stores the new ids in the shared ButtonConfigList, and
 * OnCommand finds the entry again by its button id, so Create has to run before a press can be
 * matched. The edit's text is read at the moment of the press, and a refused write ends in a
 * message box.
 */
#include "pelloran/pages/pagebuttons.h"

#include "pelloran/engine/commonfunc.h"
#include "pelloran/pages/pagemessage.h"
#include "pelloran/pages/parameterwrite.h"
#include "pelloran/shell/globalpararecord.h"
#include "skinui/rendermanager.h"
#include "skinui/skinbutton.h"
#include "skinui/skinedit.h"

CPageButtons::~CPageButtons()
{
    // The vectors hold raw pointers that this object owns, which is why copying is deleted.
    for (CSkinButton* b : m_buttons)
        delete b;
    for (CSkinEdit* e : m_edits)
        delete e;
}

void CPageButtons::Create(CWnd* page, HDC backDC, const std::string& pageTitle)
{
    if (theCommonFunc.CountButtonConfig(pageTitle) == 0)
        return;
    // Static, so the pointer passed to each edit stays valid after Create returns.
    static const RECT kInsets = {2, 2, 2, 2};
    // Taken by reference: the ids must land in the shared list, not in a copy.
    for (BUTTONCONFIGINFO& entry : ButtonConfigList) {
        if (entry.pageName != pageTitle)
            continue;
        // Drawn before either control exists, so running out of ids never leaves a button without
        // its edit.
        const uint32_t buttonId = CParameterWrite::NextButtonId();
        if (!buttonId)
            break;  // the program's range of button ids is used up
        entry.buttonId = buttonId;
        entry.editId = CParameterWrite::NextEditId();
        CRect buttonRect(entry.buttonRect[0], entry.buttonRect[1], entry.buttonRect[2], entry.buttonRect[3]);
        CSkinButton* button = new CSkinButton;
        button->Create(entry.caption.c_str(), WS_CHILD | WS_VISIBLE, buttonRect, page, entry.buttonId);
        button->SetBackImage("res\\Button\\button_blue_02.png", "res\\Button\\button_blue_02.png",
                             "res\\Button\\button_blue_02.png", "res\\Button\\button_blue_02.png");
        button->SetButtonType(CSkinButton::TypePush);
        button->SetParentBackDC(backDC);
        button->SetFont(CRenderManager::GetInstance()->GetFont(6));
        m_buttons.push_back(button);
        CRect editRect(entry.editRect[0], entry.editRect[1], entry.editRect[2], entry.editRect[3]);
        CSkinEdit* edit = new CSkinEdit;
        edit->Create(WS_CHILD | WS_VISIBLE, editRect, page, entry.editId);
        edit->SetBkNormalImage("Res\\Edit\\frameBorderEffect_normalDraw.png", &kInsets);
        edit->SetBkHotImage("Res\\Edit\\frameBorderEffect_mouseDownDraw.png", &kInsets);
        edit->SetParentBackDC(backDC);
        edit->SetFont(CRenderManager::GetInstance()->GetFont(2));
        m_edits.push_back(edit);
    }
}

bool CPageButtons::OnCommand(CWnd* page, UINT id, CChannelManager* engine)
{
    // False leaves the command to the page. An id inside the range counts as handled even when no
    // entry carries it.
    if (id < (UINT)CParameterWrite::kFirstButtonId || id > (UINT)CParameterWrite::kLastButtonId)
        return false;
    BUTTONCONFIGINFO* entry = CParameterWrite::FindByButton(ButtonConfigList, id);
    if (!entry)
        return true;
    // Stays empty when the edit is not found, and the empty text is still passed to Start.
    CString text;
    if (CWnd* edit = page->GetDlgItem((int)entry->editId))
        edit->GetWindowText(text);
    std::string message;
    if (!CParameterWrite::Start(engine, *entry, text, GlobalPara().English(), &message))
        PageMessage::Show(page->m_hWnd, message.c_str(), CCommonFunc::MessageCaption());
    return true;
}
