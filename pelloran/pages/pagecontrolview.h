#pragma once
// CPageControlView: brings a control of a page's template pool to the look a page model wants
// (PageControl: place, shown, text), changing only what differs from what it shows, and redrawing it at
// once when it changed while visible. GUI thread.
#include "framework/framework.h"
#include "pelloran/pages/mainpagemodel.h"

class CPageControlView {
public:
    // `text`: the model owns the control's text (else the template's or the page's stays).
    static void Apply(CWnd* control, const PageControl& wanted, PageControl& shown, bool text);
    // After the page's first paint: every visible control again, now over the page's background (the
    // controls copy it from the page's back buffer, which holds nothing before that paint).
    static void RepaintChildren(CWnd* page);
};
