/*
 * Builds the contents of a skinned dialog from its XML description and paints the parts that are
 * not controls. Load finds and parses the file, takes the window settings from the root and lets
 * ParseResources read fonts, texts and images. CreateControls walks the same document again to
 * make the controls, once a parent window exists. Positions read from XML are listed in
 * m_ownedPositions, which tells them apart from positions lent by callers of AddString and
 * AddImage. Pictures are shared through the render manager, so drawing applies each record's
 * settings again.
 */
#include "skinui/builddialog.h"

#include <cstring>

#include "skinui/flashcontrol.h"
#include "skinui/iskincontrol.h"
#include "skinui/multiskinedit.h"
#include "skinui/rendermanager.h"
#include "skinui/skinbutton.h"
#include "skinui/skincombobox.h"
#include "skinui/skinedit.h"
#include "skinui/skinlistbox.h"
#include "skinui/skinlistctrl.h"
#include "skinui/skinprogressctrl.h"
#include "skinui/skinrichedit.h"
#include "skinui/skinsliderctrl.h"
#include "skinui/skintabctrl.h"
#include "skinui/skintoolbar.h"
#include "skinui/skintreectrl.h"
#include "skinui/xmlmanager.h"

namespace {

// A folder of the same name does not count as a file.
bool FileExists(LPCSTR path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// The document object is made here and kept until the destructor, because CreateControls still
// reads it long after Load has returned.
CBuildDialog::CBuildDialog()
    : m_size(0, 0), m_roundCorner(0, 0), m_minInfo(0, 0), m_maxInfo(0, 0), m_resizing(false), m_clip(false),
      m_backgroundColor(0), m_defaultFrame(false), m_hOwner(NULL), m_document(new CXmlDocument)
{
}

// Texts and images free their position only if this builder made it. Pictures go back to the
// render manager instead of being deleted, since other records may show them too.
CBuildDialog::~CBuildDialog()
{
    delete m_document;
    for (ISkinControl* control : m_controls)
        delete control;
    for (tagString* text : m_strings) {
        FreeOwnedPos(text->pos);
        delete text;
    }
    CRenderManager* render = CRenderManager::GetInstance();
    for (tagImage* image : m_images) {
        FreeOwnedPos(image->pos);
        render->ReleaseImage(image->image);
        delete image;
    }
}

bool CBuildDialog::OnUnknownElement()
{
    return false;
}

// The names must match the description files letter for letter, including spellings such as
// "ComBox" and "MulitiEdit". "Font", "String" and "Image" also give null here, as ParseResources
// deals with them, so null does not mean a bad description.
ISkinControl* CBuildDialog::CreateControlFor(LPCSTR element)
{
    if (!element)
        return nullptr;
    if (strcmp(element, "Button") == 0)
        return new CSkinButton;
    if (strcmp(element, "ComBox") == 0)
        return new CSkinComboBox;
    if (strcmp(element, "Edit") == 0)
        return new CSkinEdit;
    if (strcmp(element, "MulitiEdit") == 0)
        return new CMultiSkinEdit;
    if (strcmp(element, "ListCtrl") == 0)
        return new CSkinListCtrl;
    if (strcmp(element, "TabCtrl") == 0)
        return new CSkinTabCtrl;
    if (strcmp(element, "RichEdit") == 0)
        return new CSkinRichEdit;
    if (strcmp(element, "TreeCtrl") == 0)
        return new CSkinTreeCtrl;
    if (strcmp(element, "ListBox") == 0)
        return new CSkinListBox;
    if (strcmp(element, "Progress") == 0)
        return new CSkinProgressCtrl;
    if (strcmp(element, "Slider") == 0)
        return new CSkinSliderCtrl;
    if (strcmp(element, "ToolBar") == 0)
        return new CSkinToolBar;
    if (strcmp(element, "Flash") == 0)
        return new CFlashControl;
    return nullptr;
}

// Reads six numbers: the two anchor modes, then x and y of the first corner and of the second. For
// example "1,1,80,10,10,40" in a client area 400 wide gives left 320, top 10, right 390 and bottom
// 40. Without a value the position stays all zero.
tagAnchorPos* CBuildDialog::ReadPos(LPCSTR value)
{
    tagAnchorPos* pos = new tagAnchorPos;
    // Listing the position marks it as owned; FreeOwnedPos deletes nothing that is not in this
    // list.
    m_ownedPositions.push_back(pos);
    if (value) {
        int n[6];
        ISkinControl::ParseIntList(value, n, 6);
        pos->anchor1 = n[0];
        pos->anchor2 = n[1];
        pos->point1 = CPoint(n[2], n[3]);
        pos->point2 = CPoint(n[4], n[5]);
    }
    return pos;
}

// Deletes the position only when it is found in the owned list. A null pointer or one lent by a
// caller matches nothing and is left alone. The entry is erased as well, so the same position
// cannot be deleted twice.
void CBuildDialog::FreeOwnedPos(tagAnchorPos* pos)
{
    for (auto it = m_ownedPositions.begin(); it != m_ownedPositions.end(); ++it) {
        if (*it == pos) {
            delete pos;
            m_ownedPositions.erase(it);
            return;
        }
    }
}

bool CBuildDialog::Load(LPCSTR name)
{
    if (!name)
        return false;
    char path[MAX_PATH];
    // The name is tried as given first, so a file in the current folder wins over one beside the
    // program.
    if (FileExists(name)) {
        lstrcpynA(path, name, MAX_PATH);
    } else {
        CRenderManager::GetInstance()->GetModuleDir(path, MAX_PATH);
        const size_t length = strlen(path);
        // Counts the backslash and keeps room for the terminator. With MAX_PATH at 260 and a
        // folder of 200 characters, a name of 58 fits (259 plus the terminator) and one of 59 is
        // refused.
        if (length + 1 + strlen(name) >= MAX_PATH)
            return false;
        path[length] = '\\';
        strcpy(path + length + 1, name);
        if (!FileExists(path))
            return false;
    }
    if (!m_document->LoadFromFile(path, CXmlDocument::EncodingUtf8))
        return false;
    CXmlNode root = m_document->GetRoot();
    if (!root.IsValid())
        return false;
    // A root with another name does not fail the load: its attributes are ignored, but its
    // children are still read below.
    if (strcmp(root.GetName(), "Window") == 0) {
        const int count = root.GetAttributeCount();
        for (int i = 0; i < count; ++i) {
            const char* attribute = root.GetAttributeName(i);
            const char* value = root.GetAttributeValue(i);
            int n[2];
            if (strcmp(attribute, "size") == 0) {
                ISkinControl::ParseIntList(value, n, 2);
                m_size = CSize(n[0], n[1]);
            } else if (strcmp(attribute, "roundcorner") == 0) {
                ISkinControl::ParseIntList(value, n, 2);
                m_roundCorner = CSize(n[0], n[1]);
            } else if (strcmp(attribute, "mininfo") == 0) {
                ISkinControl::ParseIntList(value, n, 2);
                m_minInfo = CSize(n[0], n[1]);
            } else if (strcmp(attribute, "maxinfo") == 0) {
                ISkinControl::ParseIntList(value, n, 2);
                m_maxInfo = CSize(n[0], n[1]);
            } else if (strcmp(attribute, "Resizing") == 0) {
                // This setting and "clip" can only be switched on here, so a true set by a derived
                // constructor survives "false" in the file. "default" below overwrites the member
                // either way.
                if (ISkinControl::IsTrue(value))
                    m_resizing = true;
            } else if (strcmp(attribute, "clip") == 0) {
                if (ISkinControl::IsTrue(value))
                    m_clip = true;
            } else if (strcmp(attribute, "bkcolor") == 0) {
                m_backgroundColor = ISkinControl::ParseColor(value);
            } else if (strcmp(attribute, "default") == 0) {
                m_defaultFrame = ISkinControl::IsTrue(value);
            }
        }
    }
    return ParseResources();
}

// Handles only the elements that need no window; control elements are passed over and wait for
// CreateControls. A rejected text or image does not make the result false.
bool CBuildDialog::ParseResources()
{
    CXmlNode root = m_document->GetRoot();
    if (!root.IsValid())
        return false;
    CRenderManager* render = CRenderManager::GetInstance();
    for (CXmlNode node = root.GetChild(); node.IsValid(); node = node.GetSibling()) {
        const char* element = node.GetName();
        if (strcmp(element, "Font") == 0) {
            const char* face = node.HasAttribute("name") ? node.GetAttributeValue("name") : nullptr;
            const int size = node.HasAttribute("size") ? ISkinControl::ParseInt(node.GetAttributeValue("size")) : 12;
            const BOOL bold = ISkinControl::IsTrue(node.GetAttributeValue("bold"));
            const BOOL underline = ISkinControl::IsTrue(node.GetAttributeValue("underline"));
            const BOOL italic = ISkinControl::IsTrue(node.GetAttributeValue("italic"));
            // Texts refer to fonts by their place in the shared table, so the order in which fonts
            // are added matters.
            if (ISkinControl::IsTrue(node.GetAttributeValue("default")))
                render->CreateDefaultFont(face, size, bold, underline, italic);
            else
                render->AddFont(face, size, bold, underline, italic);
        } else if (strcmp(element, "String") == 0) {
            const char* text = node.GetAttributeValue("text");
            const int font = ISkinControl::ParseInt(node.GetAttributeValue("font"));
            // The value is a sum of DrawText flags: 37 is DT_SINGLELINE (32) + DT_VCENTER (4) +
            // DT_CENTER (1).
            const UINT format =
                node.HasAttribute("format") ? (UINT)ISkinControl::ParseInt(node.GetAttributeValue("format")) : DT_SINGLELINE;
            const COLORREF color = ISkinControl::ParseColor(node.GetAttributeValue("color"));
            tagAnchorPos* pos = ReadPos(node.HasAttribute("pos") ? node.GetAttributeValue("pos") : nullptr);
            const int id = ISkinControl::ParseInt(node.GetAttributeValue("id"));
            // Only the exact word "false" hides the text, unlike the other flags, which are on
            // only for "true".
            const bool visible = strcmp(node.GetAttributeValue("visible"), "false") != 0;
            // With the id already taken no record holds the position, so nothing else would free
            // it.
            if (AddString(text, font, format, color, visible, pos, id) < 0)
                FreeOwnedPos(pos);
        } else if (strcmp(element, "Image") == 0) {
            const char* path = node.HasAttribute("path") ? node.GetAttributeValue("path") : nullptr;
            // The cast keeps the low 8 bits, so values are expected to be 0 to 255; 256 would
            // become 0, fully transparent.
            const BYTE alpha =
                node.HasAttribute("alpha") ? (BYTE)ISkinControl::ParseInt(node.GetAttributeValue("alpha")) : 255;
            const bool gray = ISkinControl::IsTrue(node.GetAttributeValue("gray"));
            const COLORREF mask = ISkinControl::ParseColor(node.GetAttributeValue("mask"));
            tagAnchorPos* pos = ReadPos(node.HasAttribute("pos") ? node.GetAttributeValue("pos") : nullptr);
            const int id = ISkinControl::ParseInt(node.GetAttributeValue("id"));
            const int type = ISkinControl::ParseInt(node.GetAttributeValue("type"));
            const int rotation = ISkinControl::ParseInt(node.GetAttributeValue("rotation"));
            const bool visible = strcmp(node.GetAttributeValue("visible"), "false") != 0;
            // As for texts, a refused image leaves its position to be freed here.
            if (AddImage(path, alpha, mask, type, rotation, gray, visible, pos, id) < 0)
                FreeOwnedPos(pos);
        }
    }
    return true;
}

// Each control is created, stored, given its attributes in document order, and then shown its
// child elements. One that cannot be made is skipped without failing the rest.
bool CBuildDialog::CreateControls(CWnd* parent)
{
    CXmlNode root = m_document->GetRoot();
    if (!root.IsValid())
        return false;
    for (CXmlNode node = root.GetChild(); node.IsValid(); node = node.GetSibling()) {
        ISkinControl* control = CreateControlFor(node.GetName());
        if (!control) {
            OnUnknownElement();  // nothing can be handed back through it: the element is skipped
            continue;
        }
        // A control whose creation failed never enters m_controls, so it has to be deleted at
        // once.
        if (!control->Create(parent)) {
            delete control;
            continue;
        }
        // From here on the destructor deletes the control.
        m_controls.push_back(control);
        const int count = node.GetAttributeCount();
        for (int i = 0; i < count; ++i)
            control->SetAttribute(node.GetAttributeName(i), node.GetAttributeValue(i));
        for (CXmlNode child = node.GetChild(); child.IsValid(); child = child.GetSibling()) {
            // Only direct children are passed on, and those without attributes are left out.
            if (child.HasAttributes())
                control->OnChildElement(&child);
        }
    }
    return true;
}

// The first record with an id wins; a later one returns -1 and the caller keeps responsibility for
// pos. The index returned is the record's place in drawing order, so later texts are painted over
// earlier ones.
int CBuildDialog::AddString(LPCSTR text, int font, UINT format, COLORREF color, bool visible, tagAnchorPos* pos, int id)
{
    if (FindString(id))
        return -1;
    tagString* record = new tagString;
    record->id = id;
    record->font = font;
    record->color = color;
    record->pos = pos;
    record->text = text ? text : "";
    record->format = format;
    record->visible = visible;
    m_strings.push_back(record);
    return (int)m_strings.size() - 1;
}

// Follows the same id rule as AddString. A picture that cannot be loaded still yields a record,
// which takes the id and is skipped by DrawImages.
int CBuildDialog::AddImage(LPCSTR path, BYTE alpha, COLORREF mask, int type, int rotation, bool gray, bool visible,
                           tagAnchorPos* pos, int id)
{
    if (FindImage(id))
        return -1;
    tagImage* record = new tagImage;
    record->pos = pos;
    record->id = id;
    record->image = CRenderManager::GetInstance()->GetImage(path);
    record->alpha = alpha;
    record->mask = mask;
    record->type = type;
    record->rotation = rotation;
    record->gray = gray;
    record->visible = visible;
    if (record->image) {
        // Rotation comes first because it rebuilds the processed copy in colour; converting to
        // gray before it would be undone.
        record->image->SetRotation(rotation);
        record->image->SetAlpha(alpha);
        if (gray)
            record->image->ConvertToGray();
    }
    m_images.push_back(record);
    return (int)m_images.size() - 1;
}

tagString* CBuildDialog::FindString(int id)
{
    for (tagString* text : m_strings) {
        if (text->id == id)
            return text;
    }
    return nullptr;
}

tagImage* CBuildDialog::FindImage(int id)
{
    for (tagImage* image : m_images) {
        if (image->id == id)
            return image;
    }
    return nullptr;
}

tagAnchorPos* CBuildDialog::GetStringPos(int id)
{
    // Callers never get null, but all unknown ids share this one object, so writing to the result
    // would show up in later lookups of unknown ids.
    static tagAnchorPos empty;
    tagString* text = FindString(id);
    return text && text->pos ? text->pos : &empty;
}

tagAnchorPos* CBuildDialog::GetImagePos(int id)
{
    static tagAnchorPos empty;
    tagImage* image = FindImage(id);
    return image && image->pos ? image->pos : &empty;
}

void CBuildDialog::DrawStrings(CDC* dc)
{
    if (!dc)
        return;
    CRenderManager* render = CRenderManager::GetInstance();
    for (tagString* text : m_strings) {
        if (!text->visible)
            continue;
        // Without the transparent mode each text would paint a box in the background colour over
        // the images beneath it.
        const int oldMode = ::SetBkMode(dc->m_hDC, TRANSPARENT);
        // The record counts from 1 and the table from 0, so font 1 asks for entry 0 and font 0 for
        // entry -1. When no font comes back, the DC keeps the one it has.
        if (HFONT font = render->GetFont(text->font - 1))
            ::SelectObject(dc->m_hDC, font);
        ::SetTextColor(dc->m_hDC, text->color);
        RECT rect = {0, 0, 0, 0};
        // The rectangle is worked out on every paint, so the text follows the window's edges after
        // a resize.
        render->CalcAnchorRect(m_hOwner, text->pos, &rect);
        ::DrawTextA(dc->m_hDC, text->text, text->text.GetLength(), &rect, text->format);
        ::SetBkMode(dc->m_hDC, oldMode);
    }
}

void CBuildDialog::DrawImages(CDC* dc)
{
    if (!dc)
        return;
    CRenderManager* render = CRenderManager::GetInstance();
    // Images are drawn in the order they were added, so a later one covers an earlier one where
    // they overlap.
    for (tagImage* image : m_images) {
        if (!image->visible || !image->image)
            continue;
        RECT rect = {0, 0, 0, 0};
        render->CalcAnchorRect(m_hOwner, image->pos, &rect);
        // Two records may share one picture, say at 0 and at 90 degrees, so each sets its own
        // rotation and alpha just before drawing.
        image->image->SetRotation(image->rotation);
        // Rotating rebuilt the processed copy in colour; a gray image must stay gray.
        if (image->rotation != 0 && image->gray)
            image->image->ConvertToGray();
        image->image->SetAlpha(image->alpha);
        image->image->Draw(dc->m_hDC, rect);
    }
}
