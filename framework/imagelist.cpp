/*
 * Keeps one native image list in m_hImageList, where NULL means none; adding an icon or asking for
 * the size without a list answers -1 or FALSE.
 */
#include "framework/imagelist.h"

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    DeleteImageList();
    m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList != NULL;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    ImageList_Destroy(m_hImageList);
    m_hImageList = NULL;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = m_hImageList;
    m_hImageList = NULL;
    return list;
}

// The list stores its own copy of the image, so the icon remains the caller's to destroy.
int CImageList::Add(HICON icon)
{
    return m_hImageList ? ImageList_AddIcon(m_hImageList, icon) : -1;
}

BOOL CImageList::GetIconSize(int& cx, int& cy) const
{
    return m_hImageList ? ImageList_GetIconSize(m_hImageList, &cx, &cy) : FALSE;
}
