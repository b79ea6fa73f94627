/*
 * Loads an animated GIF from a file, a resource or memory and draws its frames through OLE
 * pictures. The file and resource loaders copy their bytes into a temporary block and hand it to
 * LoadFromMemory, where CGIFReader passes each frame to a callback that decodes and stores it. The
 * frame list holds one reference per picture, which Clear gives back.
 */
#include "skinui/gifimage.h"

#include <cstring>

#include "skinui/gifreader.h"

namespace {

// The single-frame GIF as an OLE picture, or null.
IPicture* DecodeFrame(const std::vector<uint8_t>& gif)
{
    // CreateStreamOnHGlobal needs a movable block. Passing TRUE makes the stream its owner, so the
    // last stream Release frees it; only when no stream was made is it freed by hand.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, gif.size());
    if (!block)
        return NULL;
    void* p = ::GlobalLock(block);
    memcpy(p, gif.data(), gif.size());
    ::GlobalUnlock(block);
    IStream* stream = NULL;
    if (FAILED(::CreateStreamOnHGlobal(block, TRUE, &stream)) || !stream) {
        ::GlobalFree(block);
        return NULL;
    }
    IPicture* picture = NULL;
    if (FAILED(::OleLoadPicture(stream, (LONG)gif.size(), FALSE, IID_IPicture, (void**)&picture)))
        picture = NULL;
    stream->Release();
    return picture;
}

}  // namespace

CGIFImage::CGIFImage() : m_width(0), m_height(0), m_background(RGB(255, 255, 255)), m_current(0) {}

CGIFImage::~CGIFImage()
{
    Clear();
}

void CGIFImage::Clear()
{
    // Copying a tagGIFFrameInfo does not add a reference, so this is the one place where the
    // pictures are released. Pointers from GetFrame and GetCurrentFrame are invalid afterwards.
    for (tagGIFFrameInfo& frame : m_frames) {
        if (frame.picture)
            frame.picture->Release();
    }
    m_frames.clear();
    m_width = m_height = 0;
    m_background = RGB(255, 255, 255);
    m_current = 0;
}

bool CGIFImage::LoadFromFile(LPCSTR path)
{
    if (!path)
        return false;
    // The old frames go before the file is opened, so a failed open leaves the image empty; a null
    // path leaves it as it was.
    Clear();
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const DWORD size = ::GetFileSize(file, NULL);
    // An empty file still gets a one-byte block; LoadFromMemory then refuses it for being under
    // six bytes, the length of the GIF signature.
    HGLOBAL block = size != INVALID_FILE_SIZE ? ::GlobalAlloc(GMEM_FIXED, size ? size : 1) : NULL;
    bool result = false;
    if (block) {
        DWORD read = 0;
        if (::ReadFile(file, block, size, &read, NULL) && read == size)
            result = LoadFromMemory((const BYTE*)block, size);
        ::GlobalFree(block);
    }
    ::CloseHandle(file);
    return result;
}

bool CGIFImage::LoadFromResource(LPCSTR name, LPCSTR type)
{
    if (!name || !type)
        return false;
    Clear();
    HMODULE module = AfxGetResourceHandle();
    HRSRC info = ::FindResourceA(module, name, type);
    if (!info)
        return false;
    HGLOBAL loaded = ::LoadResource(module, info);
    const void* data = loaded ? ::LockResource(loaded) : NULL;
    if (!data)
        return false;
    const DWORD size = ::SizeofResource(module, info);
    HGLOBAL block = ::GlobalAlloc(GMEM_FIXED, size ? size : 1);
    if (!block)
        return false;
    memcpy(block, data, size);
    const bool result = LoadFromMemory((const BYTE*)block, size);
    ::GlobalFree(block);
    return result;
}

bool CGIFImage::LoadFromMemory(const BYTE* data, DWORD size)
{
    if (!data || size < 6)
        return false;
    Clear();
    CGIFReader reader;
    // Returning false from the callback stops the reader. The picture's reference moves into the
    // stored frame, so it is not released here.
    const bool result = reader.Read(data, size, [this](tagGIFFrameBlock& block) {
        IPicture* picture = DecodeFrame(block.gif);
        if (!picture)
            return false;  // the frames so far stay
        tagGIFFrameInfo frame;
        frame.delay = block.delay;
        frame.disposal = block.disposal;
        frame.left = block.left;
        frame.top = block.top;
        frame.width = block.width;
        frame.height = block.height;
        frame.picture = picture;
        frame.transparent = block.transparent;
        m_frames.push_back(frame);
        return true;
    });
    // Copied whatever Read returned, so after a failed load these hold what the reader had by
    // then.
    m_width = reader.GetWidth();
    m_height = reader.GetHeight();
    m_background = reader.GetBackgroundColor();
    return result;
}

const tagGIFFrameInfo* CGIFImage::GetFrame(int index) const
{
    return index >= 0 && index < (int)m_frames.size() ? &m_frames[index] : NULL;
}

tagGIFFrameInfo* CGIFImage::GetCurrentFrame()
{
    return m_frames.empty() ? NULL : &m_frames[m_current];
}

void CGIFImage::Draw(HDC dc, int x, int y)
{
    if (m_frames.empty())
        return;
    DrawFrame(dc, x, y, m_current);
    // Keeps m_current a valid index while there are frames: with three frames, successive calls
    // draw 0, 1, 2, 0.
    if (++m_current >= (int)m_frames.size())
        m_current = 0;
}

void CGIFImage::DrawFrame(HDC dc, int x, int y, int index)
{
    if (index < 0 || index >= (int)m_frames.size())
        return;
    const tagGIFFrameInfo& frame = m_frames[index];
    if (!frame.picture)
        return;
    OLE_XSIZE_HIMETRIC hmWidth = 0;
    OLE_YSIZE_HIMETRIC hmHeight = 0;
    frame.picture->get_Width(&hmWidth);
    frame.picture->get_Height(&hmHeight);
    // HIMETRIC y grows upwards while device y grows downwards, so the source starts at the full
    // height and runs by a negative height; otherwise the frame would come out upside down.
    frame.picture->Render(dc, x + frame.left, y + frame.top, frame.width, frame.height, 0, hmHeight, hmWidth,
                          -hmHeight, NULL);
}
