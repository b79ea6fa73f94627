#pragma once
// Picture fields of the skinned controls and menus: each field holds one reference to a picture of the render
// manager's cache, given back before the field takes another one.
#include "framework/framework.h"

class CImageEx;

// True when the picture exists and holds pixels (a failed load leaves an empty one).
bool HasPicture(const CImageEx* image);
// Gives the field's picture back and takes the one at `path`, with these nine-part insets when given.
// FALSE, the field left empty, when no picture came (a null or empty path included).
BOOL FetchPicture(CImageEx*& field, LPCSTR path, const RECT* insets = NULL);
// The same, except that a null path only gives the picture back and counts as done (TRUE).
BOOL FetchOptionalPicture(CImageEx*& field, LPCSTR path, const RECT* insets = NULL);
// "ninepart" of a description's child element ("l,t,r,b"): the insets of the picture the element set
// before it; nothing without a picture.
void ApplyNinePart(CImageEx* image, LPCSTR value);
