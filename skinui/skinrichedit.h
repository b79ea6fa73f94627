#pragma once
// CSkinRichEdit: the kit's message view, a multi-line rich edit ("RichEdit20A") to which text is appended in
// colours, in which every "http://" address becomes a link that opens in the shell when clicked with the
// left button, into which pictures are inserted as OLE objects (still pictures through CDataObject,
// animated GIFs through the GIF picture class CLSID_GifPicture, see gifpicture.h), and whose content loads
// from and saves to RTF files. A right click posts the parent WM_COMMAND with the control's id (code 0).
//
// Appending: the text is split into plain runs and link runs ("http://" and at least one address character
// of a-z A-Z 0-9 . = + ? # % / : &); each run is inserted at the end in the given format (links with
// CFE_LINK added). A non-empty selection is kept; otherwise the view scrolls to the end.
// Only links whose text is such an address are opened (a link effect loaded from an RTF file over any other
// text opens nothing).
//
// Description ("RichEdit"): "scrollimage" (skinned scroll bars), "bkcolor" (also applied as the control's
// background) and the common attributes of iskincontrol.h; no child elements.
#include "framework/framework.h"
#include "framework/richeditctrl.h"
#include "skinui/iskincontrol.h"

class CDataObject;

class CSkinRichEdit : public CRichEditCtrl, public ISkinControl {
    DECLARE_DYNAMIC(CSkinRichEdit)
public:
    CSkinRichEdit();
    ~CSkinRichEdit() override;

    using CWnd::SetFont;
    using ISkinControl::SetFont;
    using ISkinControl::GetFont;
    using CRichEditCtrl::Create;

    BOOL AppendText(LPCSTR text, COLORREF color);
    BOOL AppendText(LPCSTR text, COLORREF color, COLORREF backColor);
    BOOL AppendLink(LPCSTR text);
    BOOL AppendLink(LPCSTR text, COLORREF backColor);
    // The common core: text split into runs, appended in `format` (links with the link effect added).
    BOOL InsertText(LPCSTR text, const CHARFORMAT2A* format);
    BOOL ClearText();
    void InsertBitmap(CBitmap* bitmap);
    void InsertBitmap(HBITMAP bitmap);
    BOOL InsertObject(CDataObject* data);
    BOOL InsertGif(LPCSTR path);
    BOOL LoadRtf(LPCSTR path);
    // An empty path asks for one (Cancel: TRUE, nothing written).
    BOOL SaveRtf(LPCSTR path);

    IRichEditOle* GetRichEditOle() const { return m_richEditOle; }

    // How a text is cut into runs: (start, length, link) in order, covering the whole text.
    struct Run {
        int start;
        int length;
        bool link;
    };
    static int SplitRuns(LPCSTR text, Run* runs, int maxRuns);
    static bool IsAddressChar(char c);
    // True for "http://" followed by address characters only (at least one).
    static bool IsAddress(LPCSTR text);

    // ISkinControl
    void SetAttribute(LPCSTR name, LPCSTR value) override;
    BOOL Create(CWnd* parent) override;

protected:
    void PreSubclassWindow() override;
    // Opens a clicked link (ShellExecute "open").
    virtual void OpenLink(LPCSTR address);

    afx_msg int OnCreate(LPCREATESTRUCTA cs);
    afx_msg void OnDestroy();
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnLink(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void SetUp();
    void ReleaseOle();
    // Restores a non-empty selection, else scrolls to the end (posted or sent).
    void Follow(const CHARRANGE& selection, bool post);

    IRichEditOle* m_richEditOle;
};
