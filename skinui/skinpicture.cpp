/*
 * Swaps the pictures that skinned controls keep in their fields: the old reference goes back to
 * the render manager before a new one is asked for, so a field never holds two.
 */
#include "skinui/skinpicture.h"

#include "skinui/imageex.h"
#include "skinui/iskincontrol.h"
#include "skinui/rendermanager.h"

bool HasPicture(const CImageEx* image)
{
    return image && !image->IsNull();
}

BOOL FetchPicture(CImageEx*& field, LPCSTR path, const RECT* insets)
{
    CRenderManager* render = CRenderManager::GetInstance();
    render->ReleaseImage(field);
    field = render->GetImage(path);
    if (!field)
        return FALSE;
    if (insets)
        field->SetNinePart(insets);
    return TRUE;
}

BOOL FetchOptionalPicture(CImageEx*& field, LPCSTR path, const RECT* insets)
{
    if (path)
        return FetchPicture(field, path, insets);
    CRenderManager::GetInstance()->ReleaseImage(field);
    return TRUE;
}

void ApplyNinePart(CImageEx* image, LPCSTR value)
{
    if (!image)
        return;
    int n[4];
    ISkinControl::ParseIntList(value, n, 4);
    // RECT runs left, top, right, bottom, so n[0] is the left inset and n[3] the bottom one.
    const RECT insets = {n[0], n[1], n[2], n[3]};
    image->SetNinePart(&insets);
}
