#pragma once
// CBuildDialog: the window description of one skinned dialog (the third base of CSkinDialog): window
// settings, texts and images drawn at anchored positions, and the skinned controls made from the description.
//
// A description is XML (xmldocument.h) with a root "Window":
//   <Window size="400,300" roundcorner="4,4" mininfo="300,200" maxinfo="0,0" Resizing="true"
//           bkcolor="#F9F1EA" default="false">
//     <Font name="宋体" size="12" bold="true" underline="false" italic="false" default="false"/>
//     <String id="1" text="..." font="1" format="37" color="#000000" pos="0,0,10,10,200,30" visible="true"/>
//     <Image id="1" path="res\x.png" alpha="255" gray="false" rotation="0" mask="0" type="0" pos="..." visible="true"/>
//     <Button pos="1,1,80,10,10,40" type="push" normalimage="..." .../>
//   </Window>
// Fonts join the render manager's table shared by the whole program ("default" replaces the default font);
// a text's "font" is 1-based in that table (0: the DC's current font). Images come from the render
// manager's cache, so "alpha", "rotation" and "gray" are settings of the shared picture; each image record
// applies its own alpha and rotation before it draws, while gray stays a property of the picture. Texts and
// images with an id that is already taken are dropped (two without "id" keep only the first).
// Control elements: "Button" (skinbutton.h), "ComBox" (skincombobox.h), "Edit" (skinedit.h), "MulitiEdit"
// (multiskinedit.h), "ListCtrl" (skinlistctrl.h), "TabCtrl" (skintabctrl.h), "RichEdit" (skinrichedit.h),
// "TreeCtrl" (skintreectrl.h), "ListBox" (skinlistbox.h), "Progress" (skinprogressctrl.h) and "Slider"
// (skinsliderctrl.h), "ToolBar" (skintoolbar.h), "Flash" (flashcontrol.h; dropped where the player is
// missing); other names are skipped (OnUnknownElement declines).
// Element and attribute names are exact and case-sensitive.
// Booleans are true only for "true"; integer lists and colours are read as in iskincontrol.h.
#include <vector>

#include "framework/framework.h"
#include "skinui/anchorpos.h"

class CImageEx;
class CXmlDocument;
class ISkinControl;

struct tagString {
    int id;
    int font;  // 1-based index into the render manager's font table
    COLORREF color;
    tagAnchorPos* pos;
    CString text;
    UINT format;  // DrawText flags
    bool visible;
};

struct tagImage {
    tagAnchorPos* pos;
    int id;
    CImageEx* image;  // null when the picture could not be loaded
    BYTE alpha;
    COLORREF mask;  // kept, not used in drawing
    int type;       // kept, not used
    int rotation;   // degrees
    bool gray;
    bool visible;
};

class CBuildDialog {
public:
    CBuildDialog();
    virtual ~CBuildDialog();
    CBuildDialog(const CBuildDialog&) = delete;
    CBuildDialog& operator=(const CBuildDialog&) = delete;

    // Asked for an element name the control factory does not know; true would mean it was handled.
    virtual bool OnUnknownElement();
    // The control factory: a new control for an element name, or null for a name it does not know. A
    // derived builder may add its own controls here and pass other names on to this one.
    virtual ISkinControl* CreateControlFor(LPCSTR element);

    // Reads a description file (from the current folder, else beside the program): the root's window
    // settings, then ParseResources. False when the file is missing, unreadable or has no root.
    bool Load(LPCSTR name);
    // Reads the "Font", "String" and "Image" children of the root.
    bool ParseResources();
    // Makes the controls of the description on `parent` (after its window exists). False without a root.
    bool CreateControls(CWnd* parent);

    // The builder keeps `pos` without owning it (except the records it made itself). Index, or -1 when the
    // id is taken.
    int AddString(LPCSTR text, int font, UINT format, COLORREF color, bool visible, tagAnchorPos* pos, int id);
    int AddImage(LPCSTR path, BYTE alpha, COLORREF mask, int type, int rotation, bool gray, bool visible,
                 tagAnchorPos* pos, int id);
    tagString* FindString(int id);
    tagImage* FindImage(int id);
    // The record's position, or one shared empty record when no record has the id.
    tagAnchorPos* GetStringPos(int id);
    tagAnchorPos* GetImagePos(int id);

    // Visible images and texts, placed in the owner window's client area (images first, then texts).
    void DrawImages(CDC* dc);
    void DrawStrings(CDC* dc);

    void SetOwnerWindow(HWND hWnd) { m_hOwner = hWnd; }
    CXmlDocument* GetDocument() const { return m_document; }
    const std::vector<ISkinControl*>& GetControls() const { return m_controls; }
    const std::vector<tagString*>& GetStrings() const { return m_strings; }
    const std::vector<tagImage*>& GetImages() const { return m_images; }

    // Window settings, read by CSkinDialog; derived dialogs may set them in their constructors.
    CSize m_size;         // window size
    CSize m_roundCorner;  // ellipse that rounds the window's corners (both nonzero to round)
    CSize m_minInfo;      // minimum tracking size
    CSize m_maxInfo;      // maximum tracking size; 0: the monitor's work area
    bool m_resizing;      // the window's edges are sizing borders
    bool m_clip;
    COLORREF m_backgroundColor;
    bool m_defaultFrame;  // keep the system's caption and frame handling

protected:
    HWND m_hOwner;  // the dialog window; texts and images are anchored in its client area
    CXmlDocument* m_document;
    std::vector<ISkinControl*> m_controls;
    std::vector<tagString*> m_strings;
    std::vector<tagImage*> m_images;
    std::vector<tagAnchorPos*> m_ownedPositions;

private:
    tagAnchorPos* ReadPos(LPCSTR value);
    void FreeOwnedPos(tagAnchorPos* pos);
};
