#pragma once
// CGIFReader: walks the blocks of a GIF87a/GIF89a file held in memory (no decoding, no windows) and cuts
// every frame out as a small single-frame GIF: the file's header, logical screen descriptor and global
// colour table, the frame's own blocks (its graphic control extension and whatever stands between that and
// the image descriptor, then the image) and a trailer. CGIFImage hands those to the system's picture loader.
//
// Read() gives false for a missing input, a wrong signature or version, a file too short for its logical
// screen descriptor or global colour table, or a broken block chain after a graphic control extension.
// An unknown block or the trailer ends the walk with true, and so does a block that would run past the
// end of the data (a file cut short keeps the frames before the cut). The sink may stop the walk (true).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct tagGIFFrameBlock {
    uint32_t delay;     // hundredths of a second; 65535 without a graphic control extension
    uint32_t disposal;  // bits 2-4 of the extension's packed byte; 0 without one
    bool transparent;   // the extension's transparency flag
    uint8_t transparentIndex;
    uint16_t left, top, width, height;  // from the image descriptor
    std::vector<uint8_t> gif;           // the frame as a GIF file of its own
};

class CGIFReader {
public:
    // Block kinds at a position.
    enum BlockType { BlockUnknown, BlockImage, BlockTrailer, BlockControl, BlockComment, BlockApplication, BlockPlainText };
    // The sink returns false to stop the walk (which then ends with true).
    typedef std::function<bool(tagGIFFrameBlock& frame)> FrameSink;

    CGIFReader();
    bool Read(const uint8_t* data, size_t size, const FrameSink& sink);

    uint16_t GetWidth() const { return m_width; }
    uint16_t GetHeight() const { return m_height; }
    // 0x00BBGGRR of the global colour table's background entry; white without a table.
    uint32_t GetBackgroundColor() const { return m_background; }

    static BlockType Classify(const uint8_t* data, size_t size, size_t pos);
    // The block's length in bytes, or 0 when it is unknown or would end beyond `size`.
    static size_t BlockLength(const uint8_t* data, size_t size, size_t pos);

private:
    static size_t SubBlocks(const uint8_t* data, size_t size, size_t pos);

    uint16_t m_width;
    uint16_t m_height;
    uint32_t m_background;
};
