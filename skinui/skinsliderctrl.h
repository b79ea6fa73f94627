#pragma once
// CSkinSliderCtrl: a native trackbar painted entirely from pictures: the back picture (the disabled picture
// while the window is disabled) at (0, 0) at its own size, the trace picture in nine parts from the left
// edge up to the thumb, and the thumb, from a single thumb picture or from a button picture that holds three
// thumbs side by side: normal, under the mouse, pressed (left to right).
//
// The slider keeps its own position (GetPos), thumb and channel. The channel is the span the thumb's centre
// runs along, computed from the client size at the moment the thumb or button picture is set:
// horizontal (tw / 2, 0, W - tw / 2, H), vertical (TBS_VERT) (0, th / 2, W, H - th / 2). SetPos clamps to the
// native range, hands the position to the trackbar (TBM_SETPOS) and puts the thumb's centre at
// channel start + length * (pos - min) / (max - min). A press on the thumb drags it (the thumb's centre
// follows the cursor); a press elsewhere in the channel moves the thumb there. Every mouse message also goes
// on to the native trackbar, so its scroll notifications (WM_HSCROLL / WM_VSCROLL) reach the parent; their
// positions are the trackbar's own, which may differ from GetPos.
//
// Pictures come from the render manager's cache and are given back when the window is destroyed.
// Description element "Slider": "bkimage" (the window takes the picture's size; put it before the thumb),
// "thumimage", "buttonimage", "traceimage", "disimage", "range" (min,max), "vertical" ("true"), "value",
// "tic", "ticfreq", and the common ones of iskincontrol.h.
#include "framework/framework.h"
#include "skinui/iskincontrol.h"

class CImageEx;

class CSkinSliderCtrl : public CSliderCtrl, public ISkinControl {
    DECLARE_DYNAMIC(CSkinSliderCtrl)
public:
    CSkinSliderCtrl();
    ~CSkinSliderCtrl() override;

    using CSliderCtrl::Create;
    using ISkinControl::Create;
    using CWnd::SetFont;
    using ISkinControl::SetFont;
    using ISkinControl::GetFont;

    // FALSE when the path gave no picture; with resize the window takes the picture's size.
    BOOL SetBackImage(LPCSTR path, bool resize);
    // FALSE when the path gave no picture; otherwise the thumb takes its size (a third of the width for the
    // button picture), the channel is computed and the thumb placed for the current position.
    BOOL SetThumbImage(LPCSTR path);
    BOOL SetButtonImage(LPCSTR path);
    // Insets (may be null) are the nine-part borders. TRUE when the path gave a picture.
    BOOL SetTraceImage(LPCSTR path, const RECT* insets = NULL);
    BOOL SetDisabledImage(LPCSTR path);

    void SetPos(int pos);
    int GetPos() const { return m_position; }

    bool IsVertical() const;
    BOOL IsPressed() const { return m_pressed; }
    BOOL IsHover() const { return m_hover; }
    bool IsDragging() const { return m_dragging; }
    const CRect& GetThumbRect() const { return m_thumbRect; }
    const CRect& GetChannelRect() const { return m_channelRect; }
    CSize GetThumbSize() const { return m_thumbSize; }
    // The position a client point stands for (press and drag); the stored position for a zero channel.
    int PositionAt(CPoint point) const;

    // ISkinControl
    void SetAttribute(LPCSTR name, LPCSTR value) override;
    BOOL Create(CWnd* parent) override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CImageEx* m_backImage;
    CImageEx* m_thumbImage;
    CImageEx* m_disabledImage;
    CImageEx* m_buttonImage;
    CImageEx* m_traceImage;
    int m_position;
    BOOL m_pressed;
    BOOL m_hover;
    BOOL m_tracking;
    bool m_dragging;
    CRect m_thumbRect;
    CRect m_channelRect;
    CSize m_thumbSize;

private:
    void Redraw();
    void ComputeChannel();
    void PlaceThumb(int offset);
    // The thumb's offset along the channel for a position.
    int OffsetFor(int pos) const;
};
