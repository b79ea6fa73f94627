/*
 * Splits a GIF held in memory into frames by measuring blocks; the compressed picture data is
 * copied as it stands. Read checks the header, then moves a cursor from block to block: Classify
 * names the block at the cursor and BlockLength measures it, with SubBlocks adding up the variable
 * tail. An image goes to the sink with the file's leading bytes in front, so that it opens by
 * itself. The screen size and background colour kept in the object belong to the latest Read.
 */
#include "skinui/gifreader.h"

#include <cstring>

namespace {

const size_t kScreenEnd = 13;  // header (6) and logical screen descriptor (7)

// Little-endian: the bytes 0x40 0x01 give 320. The caller makes sure that both bytes exist.
uint16_t Word(const uint8_t* p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}

size_t TableBytes(uint8_t packed)
{
    // Bit 7 says that a table is present, and the low three bits n give 2^(n+1) entries of three
    // bytes: 0x80 gives 6 bytes, 0xF7 gives 768.
    return (packed & 0x80) ? (size_t)3 << ((packed & 7) + 1) : 0;
}

}  // namespace

CGIFReader::CGIFReader() : m_width(0), m_height(0), m_background(0xFFFFFF) {}

CGIFReader::BlockType CGIFReader::Classify(const uint8_t* data, size_t size, size_t pos)
{
    if (pos >= size)
        return BlockUnknown;
    switch (data[pos]) {
    case 0x2C:
        return BlockImage;
    case 0x3B:
        return BlockTrailer;
    case 0x21:
        if (pos + 1 >= size)
            return BlockUnknown;
        switch (data[pos + 1]) {
        case 0xF9:
            return BlockControl;
        case 0xFE:
            return BlockComment;
        case 0xFF:
            return BlockApplication;
        case 0x01:
            return BlockPlainText;
        }
        return BlockUnknown;
    }
    return BlockUnknown;
}

// Sub-blocks from pos: each a size byte and that many bytes, up to and including a size byte of 0; the
// bytes they take, or 0 when they run past the end.
size_t CGIFReader::SubBlocks(const uint8_t* data, size_t size, size_t pos)
{
    size_t p = pos;
    while (p < size) {
        const size_t n = data[p];
        // A size byte near the end can carry p past it, which ends the loop with 0. Success gives
        // at least 1, for the closing zero byte, so 0 can stand for failure.
        p += 1 + n;
        if (n == 0)
            return p - pos;
    }
    return 0;
}

size_t CGIFReader::BlockLength(const uint8_t* data, size_t size, size_t pos)
{
    size_t head = 0;
    switch (Classify(data, size, pos)) {
    case BlockControl:
        // The length is fixed and includes the closing zero byte, so SubBlocks is not needed.
        head = 8;
        return pos + head <= size ? head : 0;
    case BlockTrailer:
        return 1;
    case BlockApplication:
        head = 14;
        break;
    case BlockComment:
        head = 2;
        break;
    case BlockPlainText:
        head = 15;
        break;
    case BlockImage:
        if (pos + 10 > size)
            return 0;
        // Descriptor, optional local colour table, then the one byte of LZW code size that stands
        // before the sub-blocks.
        head = 10 + TableBytes(data[pos + 9]) + 1;
        break;
    default:
        return 0;
    }
    if (pos + head > size)
        return 0;
    const size_t tail = SubBlocks(data, size, pos + head);
    return tail ? head + tail : 0;
}

bool CGIFReader::Read(const uint8_t* data, size_t size, const FrameSink& sink)
{
    m_width = m_height = 0;
    m_background = 0xFFFFFF;
    if (!data || size < 6)
        return false;
    if (memcmp(data, "GIF", 3) != 0 || (memcmp(data + 3, "87a", 3) != 0 && memcmp(data + 3, "89a", 3) != 0))
        return false;
    // The descriptor and the global table must be there before anything is read from them.
    if (size < kScreenEnd)
        return false;
    const uint8_t packed = data[10];
    const size_t table = TableBytes(packed);
    if (kScreenEnd + table > size)
        return false;
    if (table) {
        const size_t entry = (size_t)data[11] * 3;
        if (entry + 3 <= table) {  // an index past the table keeps white
            const uint8_t* rgb = data + kScreenEnd + entry;
            m_background = rgb[0] | (rgb[1] << 8) | ((uint32_t)rgb[2] << 16);
        }
    }
    // Set only after the header checks: a file refused above leaves both at 0, while a chain
    // broken further down leaves them filled.
    m_width = Word(data + 6);
    m_height = Word(data + 8);
    const size_t prefix = kScreenEnd + table;
    size_t cursor = prefix;

    for (;;) {
        BlockType type = Classify(data, size, cursor);
        if (type == BlockUnknown || type == BlockTrailer)
            return true;
        const size_t start = cursor;
        size_t length = BlockLength(data, size, cursor);
        if (!length)
            return true;  // cut short: the frames so far stay
        tagGIFFrameBlock frame;
        frame.delay = 65535;
        frame.disposal = 0;
        frame.transparent = false;
        frame.transparentIndex = 0;
        size_t accumulated = length;
        if (type == BlockControl) {
            frame.delay = Word(data + cursor + 4);
            frame.disposal = (data[cursor + 3] >> 2) & 7;
            frame.transparent = (data[cursor + 3] & 1) != 0;
            frame.transparentIndex = data[cursor + 6];
            do {
                // Steps over the block measured last and measures the next, so on leaving the loop
                // cursor and length describe the image or plain text block, while start still
                // marks the control extension.
                cursor += length;
                type = Classify(data, size, cursor);
                if (type == BlockUnknown || type == BlockTrailer)
                    return false;
                length = BlockLength(data, size, cursor);
                if (!length)
                    return false;
                accumulated += length;
            } while (type != BlockImage && type != BlockPlainText);
        }
        if (type == BlockImage) {
            const uint8_t* d = data + cursor;
            frame.left = Word(d + 1);
            frame.top = Word(d + 3);
            frame.width = Word(d + 5);
            frame.height = Word(d + 7);
            frame.gif.reserve(prefix + accumulated + 1);
            frame.gif.assign(data, data + prefix);
            frame.gif.insert(frame.gif.end(), data + start, data + start + accumulated);
            frame.gif.push_back(0x3B);
            if (!sink(frame))
                return true;
        }
        // The length is at least 1 here, so the walk always advances.
        cursor += length;
    }
}
