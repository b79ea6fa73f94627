#pragma once
// CSkinProgressCtrl: a native progress bar painted entirely from pictures. The native control keeps the
// range, position and step; the skin reads them to paint:
//   back picture   at (0, 0) at its own size
//   step picture   the filled part, fill = extent * (pos - lower) / (upper - lower) (0 for an empty range):
//                  horizontal: the whole picture stretched over (0, 0, fill, H);
//                  vertical (PBS_VERTICAL): the bottom part of the picture in proportion, stretched over the
//                  bottom `fill` pixels, so the bar fills upward
//   float picture  a highlight that glides along the filled part on timer 0 (5 pixels a tick, from just
//                  outside the start of the bar to just past the end of the fill, over and over)
// No frame is painted. Pictures come from the render manager's cache and are given back when the window is
// destroyed.
// Description element "Progress": "bkimage" (and the window takes the picture's size plus 2), "stepimage",
// "floatimage" (100 ms), "floattime" (ms), "vertical" ("true"), "range" (lower,upper; 16-bit), "value",
// "step", and the common ones of iskincontrol.h.
#include "framework/framework.h"
#include "skinui/iskincontrol.h"

class CImageEx;

class CSkinProgressCtrl : public CProgressCtrl, public ISkinControl {
    DECLARE_DYNAMIC(CSkinProgressCtrl)
public:
    enum { kFloatTimer = 0, kFloatStep = 5 };

    CSkinProgressCtrl();
    ~CSkinProgressCtrl() override;

    using CProgressCtrl::Create;
    using ISkinControl::Create;
    using CWnd::SetFont;
    using ISkinControl::SetFont;
    using ISkinControl::GetFont;

    // FALSE when the path gave no picture; with resize the window takes its size plus 2 in both directions.
    BOOL SetBackImage(LPCSTR path, bool resize);
    BOOL SetStepImage(LPCSTR path);
    // FALSE when the path gave no picture; on a window the highlight starts moving every `interval` ms.
    BOOL SetFloatImage(LPCSTR path, int interval);

    // The filled length for the current range and position over the client width (height when vertical).
    int GetFillLength() const;
    bool IsVertical() const;
    int GetFloatOffset() const { return m_floatOffset; }
    CSize GetFloatSize() const { return m_floatSize; }
    CImageEx* GetBackImage() const { return m_backImage; }
    CImageEx* GetStepImage() const { return m_stepImage; }
    CImageEx* GetFloatImage() const { return m_floatImage; }

    // fill = extent * (pos - lower) / (upper - lower), truncated; 0 for an empty range.
    static int FillLength(int extent, int lower, int upper, int pos);

    // ISkinControl
    void SetAttribute(LPCSTR name, LPCSTR value) override;
    BOOL Create(CWnd* parent) override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnNcPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CImageEx* m_backImage;
    CImageEx* m_stepImage;
    CImageEx* m_floatImage;
    int m_floatOffset;
    CSize m_floatSize;
};
