#pragma once
// CImageList: a list of equally sized images (the platform's image list), owned by the object: the
// destructor destroys it unless it was detached.
#include <windows.h>
#include <commctrl.h>

class CImageList {
public:
    CImageList() : m_hImageList(NULL) {}
    ~CImageList() { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList;
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    // ILC_xxx flags; FALSE when the list could not be made (an existing list is destroyed first).
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL DeleteImageList();
    HIMAGELIST Detach();
    // The new image's index, -1 on failure.
    int Add(HICON icon);
    int GetImageCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }
    BOOL GetIconSize(int& cx, int& cy) const;
};
