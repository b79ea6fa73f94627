/*
 * Starts an item without pictures and, when it is deleted, returns the references it has gathered
 * to the render manager.
 */
#include "skinui/skintoolbaritem.h"

#include "skinui/rendermanager.h"

CSkinToolBarItem::CSkinToolBarItem()
    : id(0), style(0), width(0), height(0), arrowOffset(0), arrowWidth(0), spacing(0), checked(FALSE),
      ownImageNormal(NULL), ownImageHighlight(NULL), ownImageDown(NULL), leftImageHighlight(NULL),
      leftImageDown(NULL), rightImageHighlight(NULL), rightImageDown(NULL), separatorImage(NULL), arrowImage(NULL),
      iconImage(NULL)
{
}

CSkinToolBarItem::~CSkinToolBarItem()
{
    CRenderManager* render = CRenderManager::GetInstance();
    // The table holds addresses of the members, not copies of their values. A picture member added
    // to the class must be listed here as well, or its reference is not given back.
    CImageEx** pictures[] = {&ownImageNormal, &ownImageHighlight, &ownImageDown,  &leftImageHighlight,
                             &leftImageDown,  &rightImageHighlight, &rightImageDown, &separatorImage,
                             &arrowImage,     &iconImage};
    for (CImageEx** picture : pictures)
        render->ReleaseImage(*picture);
}
