#pragma once
// CGIFImage: an animated GIF as a list of frames drawn one after another. The blocks are walked by
// CGIFReader; each frame, cut out as a GIF of its own, is decoded by the system's OLE picture loader and
// kept with its position, size, delay (hundredths of a second; 65535 without a graphic control extension)
// and disposal method. Timing the frames and applying the disposal methods is the caller's business: Draw
// renders the current frame and moves on to the next.
//
// Loads give false for a missing input, a wrong signature or a broken block chain; a frame that cannot be
// decoded ends loading with true and keeps the frames before it.
#include <vector>

#include <ole2.h>
#include <olectl.h>

#include "framework/framework.h"

struct tagGIFFrameInfo {
    DWORD delay;
    DWORD disposal;
    WORD left;
    WORD top;
    WORD width;
    WORD height;
    IPicture* picture;
    bool transparent;  // the frame has a transparent colour index
};

class CGIFImage {
public:
    CGIFImage();
    virtual ~CGIFImage();
    CGIFImage(const CGIFImage&) = delete;
    CGIFImage& operator=(const CGIFImage&) = delete;

    void Clear();
    bool LoadFromFile(LPCSTR path);
    // A resource of the program's resource module.
    bool LoadFromResource(LPCSTR name, LPCSTR type);
    bool LoadFromMemory(const BYTE* data, DWORD size);

    bool IsEmpty() const { return m_frames.empty(); }
    int GetFrameCount() const { return (int)m_frames.size(); }
    const tagGIFFrameInfo* GetFrame(int index) const;
    tagGIFFrameInfo* GetCurrentFrame();
    int GetCurrentIndex() const { return m_current; }
    WORD GetWidth() const { return m_width; }
    WORD GetHeight() const { return m_height; }
    COLORREF GetBackgroundColor() const { return m_background; }

    // The current frame at (x, y) plus its offset; then the next frame becomes current (after the last: 0).
    void Draw(HDC dc, int x, int y);
    // Frame `index` at (x + left, y + top), width x height. Disposal is not applied.
    void DrawFrame(HDC dc, int x, int y, int index);

private:
    WORD m_width;
    WORD m_height;
    COLORREF m_background;
    int m_current;
    std::vector<tagGIFFrameInfo> m_frames;
};
