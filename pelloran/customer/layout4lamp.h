#pragma once
// CLayout4Lamp: one indicator lamp of the layout-4 pages: a skinned push button without a caption whose
// paint is cut to what a lamp shows (the page's background behind it, then its picture), straight into
// the paint DC. A page repaints up to 384 of them at once after a window change, and the full button
// paint (back buffer, caption, focus) costs several times as much under Wine. GUI thread.
#include "skinui/skinbutton.h"

class CLayout4Lamp : public CSkinButton {
protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
