/*
 * Assembles and splits integers byte by byte, so the result depends on neither the byte order nor
 * the alignment rules of the machine. Read and Write pass the value through a 64-bit accumulator,
 * lowest byte first. The pointer forms check no bounds: their callers must guarantee that all the
 * bytes from position on exist.
 */
#pragma once
// Little-endian encoding of integer fields in BIFF records. The byte-vector forms never touch bytes
// outside the vector: a byte at or past its end reads as 0 and is not written.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Xls {
namespace LeBytes {

template <typename T>
inline void Read(const uint8_t* buffer, T& value, size_t position, size_t width = 0)
{
    // Width 0 stands for the type's own size; a width of at most 8 keeps the shift below 64. A
    // narrower field is not sign-extended: bytes FF FF read into an int32_t with width 2 give
    // 65535.
    if (width == 0) width = sizeof(T);
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i) v |= uint64_t(buffer[position + i]) << (8 * i);
    value = T(v);
}

template <typename T>
inline void Write(uint8_t* buffer, T value, size_t position, size_t width = 0)
{
    if (width == 0) width = sizeof(T);
    // A negative value is sign-extended here, so -2 written with width 2 gives the bytes FE FF.
    uint64_t v = uint64_t(value);
    for (size_t i = 0; i < width; ++i) {
        buffer[position + i] = uint8_t(v & 0xFF);
        v >>= 8;
    }
}

template <typename T>
inline void Read(const std::vector<uint8_t>& buffer, T& value, size_t position, size_t width = 0)
{
    if (width == 0) width = sizeof(T);
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i) {
        // Reading four bytes at position 1 of a three-byte vector takes bytes 1 and 2 and leaves
        // the upper half 0.
        if (position + i < buffer.size()) v |= uint64_t(buffer[position + i]) << (8 * i);
    }
    value = T(v);
}

template <typename T>
inline void Write(std::vector<uint8_t>& buffer, T value, size_t position, size_t width = 0)
{
    if (width == 0) width = sizeof(T);
    uint64_t v = uint64_t(value);
    for (size_t i = 0; i < width; ++i) {
        if (position + i < buffer.size()) buffer[position + i] = uint8_t(v & 0xFF);
        v >>= 8;
    }
}

// Runs of `count` values of one type, element after element.
template <typename T>
inline void ReadArray(const std::vector<uint8_t>& buffer, T* values, size_t position, size_t count)
{
    for (size_t i = 0; i < count; ++i) Read(buffer, values[i], position + i * sizeof(T));
}

template <typename T>
inline void WriteArray(std::vector<uint8_t>& buffer, const T* values, size_t position, size_t count)
{
    for (size_t i = 0; i < count; ++i) Write(buffer, values[i], position + i * sizeof(T));
}

template <typename T>
inline void ReadArray(const uint8_t* buffer, T* values, size_t position, size_t count)
{
    for (size_t i = 0; i < count; ++i) Read(buffer, values[i], position + i * sizeof(T));
}

template <typename T>
inline void WriteArray(uint8_t* buffer, const T* values, size_t position, size_t count)
{
    for (size_t i = 0; i < count; ++i) Write(buffer, values[i], position + i * sizeof(T));
}

inline uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t U32(const uint8_t* p)
{
    // Each byte is widened before its shift, since p[3] << 24 as a plain int could reach the sign
    // bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace LeBytes
}  // namespace Xls
