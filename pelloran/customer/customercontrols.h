#pragma once
// The small controls the customer pages make at run time and own: labels, value fields, indicators, check
// boxes and command buttons, each in the look the pages share (skin pictures under "res\", transparent over
// the page's back buffer), and the skin of their combo boxes. Ids are handed out from a first id on.
// GUI thread; the page keeps one CCustomerControls for its life.
#include <map>
#include <memory>
#include <vector>

#include "framework/framework.h"
#include "skinui/skinbutton.h"
#include "skinui/skincombobox.h"
#include "skinui/skinedit.h"

class CCustomerControls {
public:
    void Attach(CWnd* page, HDC backDC, UINT firstId);

    // A plain static text, left-aligned unless `style` says SS_RIGHT or SS_CENTER.
    CStatic* Label(const char* text, int x, int y, int cx, int cy, DWORD style = SS_LEFT);
    // A centred single-line skinned edit with the edit frame pictures and render-manager font 2.
    CSkinEdit* ValueField(int x, int y, int cx, int cy);
    // A 15 x 15 push button without text showing a lamp: black (off) at start, or all four pictures
    // "res\ListCtrl\black.png" when `blackUntilRefreshed`, until ShowIndicator gives it its set.
    CSkinButton* Indicator(int x, int y, bool blackUntilRefreshed = false);
    // A 24 x 24 check-type button with the check-box pictures; a click toggles its tick.
    CSkinButton* CheckBox(int x, int y, UINT id = 0);
    // A push button on "res\Button\button_blue_02.png" with render-manager font 4.
    CSkinButton* CommandButton(const char* text, int x, int y, int cx, int cy, UINT id);

    // The on (green) or off (black) picture set, repainted at once.
    void ShowIndicator(CSkinButton* indicator, bool on);
    // Whether an indicator of this page shows its on set.
    bool IndicatorOn(HWND indicator) const;
    // The combo box skin of the customer pages (frame and arrow pictures, arrow 23 wide, read-only edit
    // part, font 2), transparent over `backDC`.
    static void SkinCombo(CSkinComboBox& combo, HDC backDC);

private:
    UINT NextId(UINT id);
    template <class T>
    T* Keep(T* control)
    {
        m_owned.emplace_back(control);
        return control;
    }

    CWnd* m_page = nullptr;
    HDC m_backDC = NULL;
    UINT m_nextId = 0;
    std::vector<std::unique_ptr<CWnd>> m_owned;
    std::map<HWND, bool> m_lamps;
};
