#include "pelloran/pages/pagebuttons.h"

#include <algorithm>

#include "pelloran/devicewindow/devicepages.h"
#include "pelloran/engine/commonfunc.h"
#include "pelloran/pages/pagemessage.h"
#include "pelloran/pages/parametertext.h"
#include "pelloran/shell/globalpararecord.h"
#include "skinui/rendermanager.h"
#include "skinui/skinbutton.h"
#include "skinui/skinedit.h"

CPageButtons::~CPageButtons()
{
    for (CSkinButton* b : m_buttons)
        delete b;
    for (CSkinEdit* e : m_edits)
        delete e;
}

void CPageButtons::Create(IDeviceWindow* window, CWnd* page, HDC backDC, const std::string& pageTitle)
{
    m_window = window;
    if (!window || window->CountParameterButtons(pageTitle.c_str()) == 0)
        return;
    static const RECT kInsets = {2, 2, 2, 2};
    for (BUTTONCONFIGINFO& record : window->ParameterButtons()) {
        if (record.pageName != pageTitle)
            continue;
        window->TakeButtonIds(record.buttonId, record.editId);
        CRect buttonRect(record.buttonRect[0], record.buttonRect[1], record.buttonRect[2], record.buttonRect[3]);
        CSkinButton* button = new CSkinButton;
        button->Create(record.caption.c_str(), WS_CHILD | WS_VISIBLE, buttonRect, page, record.buttonId);
        const char* face = "res\\Button\\button_blue_02.png";
        button->SetBackImage(face, face, face, face);
        button->SetButtonType(CSkinButton::TypePush);
        button->SetParentBackDC(backDC);
        button->SetFont(CRenderManager::GetInstance()->GetFont(6));
        m_buttons.push_back(button);
        m_ids.push_back(record.buttonId);
        CRect editRect(record.editRect[0], record.editRect[1], record.editRect[2], record.editRect[3]);
        CSkinEdit* edit = new CSkinEdit;
        edit->Create(WS_CHILD | WS_VISIBLE, editRect, page, record.editId);
        edit->SetBkNormalImage("Res\\Edit\\frameBorderEffect_normalDraw.png", &kInsets);
        edit->SetBkHotImage("Res\\Edit\\frameBorderEffect_mouseDownDraw.png", &kInsets);
        edit->SetParentBackDC(backDC);
        edit->SetFont(CRenderManager::GetInstance()->GetFont(2));
        m_edits.push_back(edit);
    }
}

bool CPageButtons::OnCommand(CWnd* page, UINT id)
{
    if (!m_window || std::find(m_ids.begin(), m_ids.end(), id) == m_ids.end())
        return false;
    for (BUTTONCONFIGINFO& record : m_window->ParameterButtons()) {
        if (record.buttonId != id)
            continue;
        CString text;
        if (CWnd* edit = page->GetDlgItem((int)record.editId))
            edit->GetWindowText(text);
        std::string message;
        if (!CParameterText::Check(m_window->Engine(), record.writeSignal.c_str(), text, GlobalPara().English(),
                                   &message)) {
            PageMessage::Show(page->m_hWnd, message.c_str(), CCommonFunc::MessageCaption());
            return true;
        }
        m_window->StartParameterWrite(id, text);
        return true;
    }
    return true;
}
