/*
 * Ties a tab's picture references to its lifetime: the constructor starts with none, and the
 * destructor returns whatever the pointers then hold to the render manager, so deleting a tab
 * needs no separate picture cleanup.
 */
#include "skinui/skintabctrlitem.h"

#include "skinui/rendermanager.h"

CSkinTabCtrlItem::CSkinTabCtrlItem()
    : id(0), style(0), width(0), height(0), arrowOffset(0), arrowWidth(0), spacing(0), ownImageNormal(NULL),
      ownImageHighlight(NULL), ownImageDown(NULL), ownArrowImageHighlight(NULL), ownArrowImageDown(NULL),
      iconImage(NULL), selectedIconImage(NULL)
{
}

CSkinTabCtrlItem::~CSkinTabCtrlItem()
{
    CRenderManager* render = CRenderManager::GetInstance();
    render->ReleaseImage(ownImageNormal);
    render->ReleaseImage(ownImageHighlight);
    render->ReleaseImage(ownImageDown);
    render->ReleaseImage(ownArrowImageHighlight);
    render->ReleaseImage(ownArrowImageDown);
    render->ReleaseImage(iconImage);
    render->ReleaseImage(selectedIconImage);
}
