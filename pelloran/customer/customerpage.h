#pragma once
// CCustomerPage: the frame every customer page shares (and the layout-6 tab pages): a borderless skinned
// child dialog that takes the size of its parent's client area less a bottom margin, draws its background
// picture from ".\res\page-bk\" in nine parts (insets 2, 86, 4, 4), lays its static texts transparently on
// the picture in its own font, and swallows Enter, Escape and Space (the tab pages only Escape).
//
// The device window constructs a page, hands it the channel engine, folder and title with the page's own
// InitPage (before the window exists), creates it from its template as a child of the page tab and places
// it; the page then runs on its own timers, on the GUI thread, also while hidden. The window deletes the
// page (destroying its window); a page never deletes itself.
#include <string>

#include "framework/framework.h"
#include "skinui/imageex.h"
#include "skinui/skindialog.h"

class CChannelManager;

class CCustomerPage : public CSkinDialog {
    DECLARE_DYNAMIC(CCustomerPage)
public:
    // `picture`: the background's file name under ".\res\page-bk\"; `staticPoints`: the size of the static
    // texts' 微软雅黑 in points; `bottomMargin`: the parent's client height minus the page height;
    // `customerKeys`: Enter and Space swallowed as well as Escape.
    CCustomerPage(UINT templateId, const char* picture, int staticPoints, int bottomMargin = 25,
                  bool customerKeys = true);
    ~CCustomerPage() override;

    CChannelManager* Engine() const { return m_engine; }
    const char* Folder() const { return m_folder; }
    const std::string& Title() const { return m_title; }
    int PageWidth() const { return m_pageWidth; }
    int PageHeight() const { return m_pageHeight; }
    const char* PictureName() const { return m_picture; }
    bool PictureLoaded() const { return !m_background.IsNull(); }

    // The frame start; a page's own OnInitDialog calls it first and then builds its controls.
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void PostNcDestroy() override {}
    void OnOK() override {}
    void OnCancel() override {}

protected:
    // What InitPage keeps: the engine (not owned), the folder (cut to `folderLimit` characters), the title.
    void Keep(CChannelManager* engine, const char* folder, size_t folderLimit, const char* title);
    // A page's own colouring of particular controls (`base`: the default result); null lets the frame's
    // rule apply.
    virtual HBRUSH PageCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor, HBRUSH base);
    // The static-text rule: the back buffer under the control, `font`, transparent, the hollow brush.
    HBRUSH TransparentText(CDC* dc, CWnd* wnd, HFONT font, COLORREF colour);
    // A font of 微软雅黑 (or another face) at `points`, made once and kept for the page's life.
    static void MakePointFont(CFont& font, int points, const char* face = "微软雅黑");

    void OnDrawClient(CDC* dc, int cx, int cy) override;
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    CChannelManager* m_engine;
    char m_folder[256];
    std::string m_title;
    CImageEx m_background;
    int m_pageWidth;
    int m_pageHeight;
    CFont m_staticFont;

private:
    const char* m_picture;
    int m_staticPoints;
    int m_bottomMargin;
    bool m_customerKeys;
    // The client size of the back buffer the children last copied from (they copy it when they paint).
    CSize m_childrenPainted;
};
