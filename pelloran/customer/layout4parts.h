#pragma once
// CLayout4Parts: the small pieces the three layout-4 pages build alike: placing a template control in
// pixels, the legend line pictures, the lamps (green on, black off, repainted at once), the yellow
// command buttons, the balance combos (充电, 放电, 停止) and the text of an edit box. GUI thread.
//
// The pages refresh up to 288 lamps and a dozen texts every few seconds, and under Wine each repaint of a
// lamp costs the GUI thread about half a millisecond: lamps and texts are therefore touched only when what
// they show changes, and a changed lamp is invalidated and painted with the rest of the page.
#include <cstdint>
#include <string>

#include "framework/framework.h"
#include "skinui/skinbutton.h"
#include "skinui/skincombobox.h"

class CLayout4Parts {
public:
    enum Line { kBlue, kYellow, kRed, kGreen };

    static void Place(CWnd* page, int id, int x, int y, int cx, int cy);
    static void Legend(CSkinButton& button, Line line, HDC backDC);
    // What a lamp shows: kLampUnknown until ShowLamp first sets its picture.
    enum LampState : int8_t { kLampUnknown = -1, kLampOff = 0, kLampOn = 1 };
    // Green pictures for on, black for off, when `shown` says the lamp shows something else (then `shown`
    // follows). Other lamps are left alone.
    static void ShowLamp(CSkinButton* lamp, bool on, int8_t& shown);
    // SetDlgItemText when the control's text differs.
    static void SetText(CWnd* page, int id, const char* text);
    static void YellowButton(CSkinButton& button, HDC backDC);
    // The combo skin, the three items and the selection 停止 (2).
    static void BalanceCombo(CSkinComboBox& combo, HDC backDC);
    // A selection for a combo: 0-2 as they are, anything else none (-1); and back (none: 0xFF).
    static int ComboIndex(uint8_t selection) { return selection <= 2 ? selection : -1; }
    static uint8_t Selection(int comboIndex) { return comboIndex >= 0 && comboIndex <= 2 ? (uint8_t)comboIndex : 0xFF; }
    static std::string Text(CWnd* wnd);
    static void Repaint(CWnd* wnd);
};
