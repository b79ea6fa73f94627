#pragma once
// CMultiSkinEdit: the multi-line CSkinEdit (vertical scroll bar, Enter makes a new line). It differs only
// in the window a description creates; everything else is CSkinEdit's.
#include "skinui/skinedit.h"

class CMultiSkinEdit : public CSkinEdit {
    DECLARE_DYNAMIC(CMultiSkinEdit)
public:
    CMultiSkinEdit();
    ~CMultiSkinEdit() override;

    using CSkinEdit::Create;
    BOOL Create(CWnd* parent) override;

protected:
    DECLARE_MESSAGE_MAP()
};
