#include "pelloran/xls/worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pelloran/common/lebytes.h"
#include "pelloran/xls/xlstext.h"

namespace Xls {

// ---- RK numbers ------------------------------------------------------------------------------------

uint32_t RkFromInteger(int32_t v)
{
    return (uint32_t(v) << 2) | 2u;
}

bool IsRkInteger(int32_t v)
{
    return v >= -(1 << 29) && v <= (1 << 29) - 1;
}

// Truncation toward zero into 32 bits, only for values that fit.
static bool Trunc32(double d, int32_t& out)
{
    if (!(d > -2147483649.0 && d < 2147483648.0)) return false;  // also false for NaN
    out = int32_t(d);
    return true;
}

bool HasTwoDecimals(double d)
{
    int32_t hundred, tenThousand;
    if (!Trunc32(d * 100, hundred) || !Trunc32(d * 10000, tenThousand)) return false;
    return uint32_t(hundred) * 100u == uint32_t(tenThousand);
}

uint32_t RkFromDouble(double d)
{
    uint32_t bit0 = 0;
    int32_t whole, hundred;
    if (Trunc32(d, whole) && Trunc32(d * 100, hundred) && int64_t(whole) * 100 != hundred) {
        bit0 = 1;
        d *= 100;
    }
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    return (uint32_t(bits >> 32) & 0xFFFFFFFCu) | bit0;
}

double RkToDouble(uint32_t rk)
{
    double v;
    if (rk & 2) {
        v = double(int32_t(rk) >> 2);
    } else {
        uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 1) ? v / 100 : v;
}

bool RkForReal(double d, uint32_t& rk)
{
    if (!HasTwoDecimals(d)) return false;
    rk = RkFromDouble(d);
    return RkToDouble(rk) == d;
}

bool IsCellRecordCode(uint16_t c)
{
    switch (c) {
    case 0x0006: case 0x00BD: case 0x00BE: case 0x00FD:
    case 0x0201: case 0x0203: case 0x0205: case 0x027E:
        return true;
    default:
        return false;
    }
}

// ---- small records -----------------------------------------------------------------------------------

static void FixSize(Record& r, uint32_t size)
{
    r.dataSize = size;
    r.continuations.clear();
}

Worksheet::Index::Index() : reserved(0), firstRow(0), lastRowPlusOne(0), defColWidthPosition(0), positions(1, 0)
{
    code = 0x020B;
    dataSize = 20;
    recordSize = 24;
}

uint32_t Worksheet::Index::Read(const uint8_t* p, size_t avail)
{
    uint32_t n = Record::Read(p, avail);
    if (!n) return 0;
    LeBytes::Read(data, reserved, 0);
    LeBytes::Read(data, firstRow, 4);
    LeBytes::Read(data, lastRowPlusOne, 8);
    LeBytes::Read(data, defColWidthPosition, 12);
    int64_t count = (int64_t(int32_t(lastRowPlusOne)) - int32_t(firstRow) - 1) / 32 + 1;
    size_t held = data.size() > 16 ? (data.size() - 16) / 4 : 0;
    if (count < 1) count = 1;
    if (size_t(count) > held) count = int64_t(held > 0 ? held : 1);  // no more than the record holds
    positions.assign(size_t(count), 0);
    if (data.size() > 16)
        for (size_t i = 0; i < positions.size(); ++i) LeBytes::Read(data, positions[i], 16 + 4 * i);
    ReleaseData();
    continuations.clear();
    return n;
}

uint32_t Worksheet::Index::DataSize()
{
    dataSize = uint32_t(16 + 4 * positions.size());
    return dataSize;
}

uint32_t Worksheet::Index::Write(uint8_t* out)
{
    data.assign(DataSize(), 0);
    LeBytes::Write(data, reserved, 0);
    LeBytes::Write(data, firstRow, 4);
    LeBytes::Write(data, lastRowPlusOne, 8);
    LeBytes::Write(data, defColWidthPosition, 12);
    for (size_t i = 0; i < positions.size(); ++i) LeBytes::Write(data, positions[i], 16 + 4 * i);
    uint32_t n = Record::Write(out);
    ReleaseData();
    return n;
}

Worksheet::ColInfo::ColInfo() : firstColumn(0), lastColumn(255), width(2560), xfIndex(0), options(0), reserved(0)
{
    code = 0x007D;
    dataSize = 12;
    recordSize = 16;
}

uint32_t Worksheet::ColInfo::Read(const uint8_t* p, size_t avail)
{
    uint32_t n = Record::Read(p, avail);
    if (!n) return 0;
    uint16_t* f[] = {&firstColumn, &lastColumn, &width, &xfIndex, &options, &reserved};
    for (int i = 0; i < 6; ++i) LeBytes::Read(data, *f[i], 2 * i);
    FixSize(*this, 12);
    return n;
}

uint32_t Worksheet::ColInfo::Write(uint8_t* out)
{
    data.assign(12, 0);
    const uint16_t f[] = {firstColumn, lastColumn, width, xfIndex, options, reserved};
    for (int i = 0; i < 6; ++i) LeBytes::Write(data, f[i], 2 * i);
    return Record::Write(out);
}

uint32_t Worksheet::ColInfos::Write(uint8_t* out)
{
    uint32_t p = 0;
    for (ColInfo& c : infos) p += c.Write(out + p);
    return p;
}

uint32_t Worksheet::ColInfos::RecordSize()
{
    uint32_t size = 0;
    for (ColInfo& c : infos) size += c.RecordSize();
    recordSize = size;
    return size;
}

Worksheet::Dimensions::Dimensions() : firstRow(0), lastRowPlusOne(0), firstColumn(0), lastColumnPlusOne(0), reserved(0)
{
    code = 0x0200;
    dataSize = 14;
    recordSize = 18;
}

uint32_t Worksheet::Dimensions::Read(const uint8_t* p, size_t avail)
{
    uint32_t n = Record::Read(p, avail);
    if (!n) return 0;
    LeBytes::Read(data, firstRow, 0);
    LeBytes::Read(data, lastRowPlusOne, 4);
    LeBytes::Read(data, firstColumn, 8);
    LeBytes::Read(data, lastColumnPlusOne, 10);
    LeBytes::Read(data, reserved, 12);
    FixSize(*this, 14);
    return n;
}

uint32_t Worksheet::Dimensions::Write(uint8_t* out)
{
    data.assign(14, 0);
    LeBytes::Write(data, firstRow, 0);
    LeBytes::Write(data, lastRowPlusOne, 4);
    LeBytes::Write(data, firstColumn, 8);
    LeBytes::Write(data, lastColumnPlusOne, 10);
    LeBytes::Write(data, reserved, 12);
    return Record::Write(out);
}

Worksheet::Window2::Window2()
    : options(0x06B6), firstVisibleRow(0), firstVisibleColumn(0), gridColour(0x40), reserved1(0), pageBreakZoom(0),
      normalZoom(0), reserved2(0)
{
    code = 0x023E;
    dataSize = 18;
    recordSize = 22;
}

uint32_t Worksheet::Window2::Read(const uint8_t* p, size_t avail)
{
    uint32_t n = Record::Read(p, avail);
    if (!n) return 0;
    uint16_t* f[] = {&options, &firstVisibleRow, &firstVisibleColumn, &gridColour, &reserved1, &pageBreakZoom,
                     &normalZoom};
    for (int i = 0; i < 7; ++i) LeBytes::Read(data, *f[i], 2 * i);
    LeBytes::Read(data, reserved2, 14);
    FixSize(*this, 18);
    return n;
}

uint32_t Worksheet::Window2::Write(uint8_t* out)
{
    data.assign(18, 0);
    const uint16_t f[] = {options, firstVisibleRow, firstVisibleColumn, gridColour, reserved1, pageBreakZoom,
                          normalZoom};
    for (int i = 0; i < 7; ++i) LeBytes::Write(data, f[i], 2 * i);
    LeBytes::Write(data, reserved2, 14);
    return Record::Write(out);
}

typedef Worksheet::CellTable::RowBlock RowBlock;
typedef RowBlock::CellBlock CellBlock;

RowBlock::Row::Row()
    : rowIndex(0), firstColumn(0), lastColumnPlusOne(0), height(255), reserved1(0), reserved2(0),
      optionsAndXF(0x00000100)
{
    code = 0x0208;
    dataSize = 16;
    recordSize = 20;
}

uint32_t RowBlock::Row::Read(const uint8_t* p, size_t avail)
{
    uint32_t n = Record::Read(p, avail);
    if (!n) return 0;
    uint16_t* f[] = {&rowIndex, &firstColumn, &lastColumnPlusOne, &height, &reserved1, &reserved2};
    for (int i = 0; i < 6; ++i) LeBytes::Read(data, *f[i], 2 * i);
    LeBytes::Read(data, optionsAndXF, 12);
    FixSize(*this, 16);
    ReleaseData();
    return n;
}

uint32_t RowBlock::Row::Write(uint8_t* out)
{
    data.assign(16, 0);
    const uint16_t f[] = {rowIndex, firstColumn, lastColumnPlusOne, height, reserved1, reserved2};
    for (int i = 0; i < 6; ++i) LeBytes::Write(data, f[i], 2 * i);
    LeBytes::Write(data, optionsAndXF, 12);
    uint32_t n = Record::Write(out);
    ReleaseData();
    return n;
}

RowBlock::DBCell::DBCell() : firstRowOffset(0)
{
    code = 0x00D7;
    dataSize = 4;
    recordSize = 8;
}

uint32_t RowBlock::DBCell::Read(const uint8_t* p, size_t avail)
{
    uint32_t n = Record::Read(p, avail);
    if (!n) return 0;
    LeBytes::Read(data, firstRowOffset, 0);
    offsets.assign(data.size() > 4 ? (data.size() - 4) / 2 : 0, 0);
    for (size_t i = 0; i < offsets.size(); ++i) LeBytes::Read(data, offsets[i], 4 + 2 * i);
    ReleaseData();
    continuations.clear();
    return n;
}

uint32_t RowBlock::DBCell::DataSize()
{
    dataSize = uint32_t(4 + 2 * offsets.size());
    return dataSize;
}

uint32_t RowBlock::DBCell::Write(uint8_t* out)
{
    data.assign(DataSize(), 0);
    LeBytes::Write(data, firstRowOffset, 0);
    for (size_t i = 0; i < offsets.size(); ++i) LeBytes::Write(data, offsets[i], 4 + 2 * i);
    uint32_t n = Record::Write(out);
    ReleaseData();
    return n;
}

// ---- cell records --------------------------------------------------------------------------------------

// Cell records keep only their decoded fields: their bytes are freed after reading and after writing,
// so that a sheet of many cells holds no second copy of its data.
#define CELL_READ_HEAD(size)                                   \
    uint32_t n = Record::Read(p, avail);                       \
    if (!n) return 0;                                          \
    LeBytes::Read(data, row, 0);                               \
    LeBytes::Read(data, column, 2);                            \
    LeBytes::Read(data, xfIndex, 4);

#define CELL_READ_TAIL(size) \
    FixSize(*this, size);    \
    ReleaseData();           \
    return n;

#define CELL_WRITE_HEAD(size)               \
    data.assign(size, 0);                   \
    LeBytes::Write(data, row, 0);           \
    LeBytes::Write(data, column, 2);        \
    LeBytes::Write(data, xfIndex, 4);

#define CELL_WRITE_TAIL()                 \
    uint32_t n = Record::Write(out);      \
    ReleaseData();                        \
    return n;

CellBlock::Blank::Blank()
{
    code = 0x0201;
    dataSize = 6;
    recordSize = 10;
}

uint32_t CellBlock::Blank::Read(const uint8_t* p, size_t avail)
{
    CELL_READ_HEAD(6)
    CELL_READ_TAIL(6)
}

uint32_t CellBlock::Blank::Write(uint8_t* out)
{
    CELL_WRITE_HEAD(6)
    CELL_WRITE_TAIL()
}

CellBlock::BoolErr::BoolErr() : value(0), error(0)
{
    code = 0x0205;
    dataSize = 8;
    recordSize = 12;
}

uint32_t CellBlock::BoolErr::Read(const uint8_t* p, size_t avail)
{
    CELL_READ_HEAD(8)
    LeBytes::Read(data, value, 6);
    LeBytes::Read(data, error, 7);
    CELL_READ_TAIL(8)
}

uint32_t CellBlock::BoolErr::Write(uint8_t* out)
{
    CELL_WRITE_HEAD(8)
    LeBytes::Write(data, value, 6);
    LeBytes::Write(data, error, 7);
    CELL_WRITE_TAIL()
}

CellBlock::LabelSST::LabelSST() : sstIndex(0)
{
    code = 0x00FD;
    dataSize = 10;
    recordSize = 14;
}

uint32_t CellBlock::LabelSST::Read(const uint8_t* p, size_t avail)
{
    CELL_READ_HEAD(10)
    LeBytes::Read(data, sstIndex, 6);
    CELL_READ_TAIL(10)
}

uint32_t CellBlock::LabelSST::Write(uint8_t* out)
{
    CELL_WRITE_HEAD(10)
    LeBytes::Write(data, sstIndex, 6);
    CELL_WRITE_TAIL()
}

CellBlock::Number::Number() : value(0.0)
{
    code = 0x0203;
    dataSize = 14;
    recordSize = 18;
}

uint32_t CellBlock::Number::Read(const uint8_t* p, size_t avail)
{
    CELL_READ_HEAD(14)
    uint64_t bits;
    LeBytes::Read(data, bits, 6);
    std::memcpy(&value, &bits, 8);
    CELL_READ_TAIL(14)
}

uint32_t CellBlock::Number::Write(uint8_t* out)
{
    CELL_WRITE_HEAD(14)
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    LeBytes::Write(data, bits, 6);
    CELL_WRITE_TAIL()
}

CellBlock::RK::RK() : rk(0)
{
    code = 0x027E;
    dataSize = 10;
    recordSize = 14;
}

uint32_t CellBlock::RK::Read(const uint8_t* p, size_t avail)
{
    CELL_READ_HEAD(10)
    LeBytes::Read(data, rk, 6);
    CELL_READ_TAIL(10)
}

uint32_t CellBlock::RK::Write(uint8_t* out)
{
    CELL_WRITE_HEAD(10)
    LeBytes::Write(data, rk, 6);
    CELL_WRITE_TAIL()
}

CellBlock::MulBlank::MulBlank() : lastColumn(0)
{
    code = 0x00BE;
    dataSize = 6;
    recordSize = 10;
}

uint32_t CellBlock::MulBlank::Read(const uint8_t* p, size_t avail)
{
    uint32_t n = Record::Read(p, avail);
    if (!n) return 0;
    LeBytes::Read(data, row, 0);
    LeBytes::Read(data, column, 2);
    lastColumn = 0;
    if (data.size() >= 2) LeBytes::Read(data, lastColumn, data.size() - 2);
    xfIndexes.clear();
    // Only the entries that lie between the first column and the last-column field.
    size_t held = data.size() >= 6 ? (data.size() - 6) / 2 : 0;
    if (lastColumn >= column) {
        size_t count = size_t(lastColumn) - column + 1;
        if (count > held) count = held;
        xfIndexes.resize(count);
        for (size_t i = 0; i < count; ++i) LeBytes::Read(data, xfIndexes[i], 4 + 2 * i);
    }
    if (!xfIndexes.empty()) xfIndex = xfIndexes[0];
    ReleaseData();
    continuations.clear();
    return n;
}

uint32_t CellBlock::MulBlank::DataSize()
{
    dataSize = uint32_t(6 + 2 * xfIndexes.size());
    return dataSize;
}

uint32_t CellBlock::MulBlank::Write(uint8_t* out)
{
    data.assign(DataSize(), 0);
    LeBytes::Write(data, row, 0);
    LeBytes::Write(data, column, 2);
    for (size_t i = 0; i < xfIndexes.size(); ++i) LeBytes::Write(data, xfIndexes[i], 4 + 2 * i);
    LeBytes::Write(data, lastColumn, data.size() - 2);
    CELL_WRITE_TAIL()
}

CellBlock::MulRK::MulRK() : lastColumn(0)
{
    code = 0x00BD;
    dataSize = 6;
    recordSize = 10;
}

uint32_t CellBlock::MulRK::Read(const uint8_t* p, size_t avail)
{
    uint32_t n = Record::Read(p, avail);
    if (!n) return 0;
    LeBytes::Read(data, row, 0);
    LeBytes::Read(data, column, 2);
    lastColumn = 0;
    if (data.size() >= 2) LeBytes::Read(data, lastColumn, data.size() - 2);
    entries.clear();
    size_t held = data.size() >= 6 ? (data.size() - 6) / 6 : 0;
    if (lastColumn >= column) {
        size_t count = size_t(lastColumn) - column + 1;
        if (count > held) count = held;
        entries.resize(count);
        for (size_t i = 0; i < count; ++i) {
            LeBytes::Read(data, entries[i].xfIndex, 4 + 6 * i);
            LeBytes::Read(data, entries[i].rk, 6 + 6 * i);
        }
    }
    if (!entries.empty()) xfIndex = entries[0].xfIndex;
    ReleaseData();
    continuations.clear();
    return n;
}

uint32_t CellBlock::MulRK::DataSize()
{
    dataSize = uint32_t(6 + 6 * entries.size());
    return dataSize;
}

uint32_t CellBlock::MulRK::Write(uint8_t* out)
{
    data.assign(DataSize(), 0);
    LeBytes::Write(data, row, 0);
    LeBytes::Write(data, column, 2);
    for (size_t i = 0; i < entries.size(); ++i) {
        LeBytes::Write(data, entries[i].xfIndex, 4 + 6 * i);
        LeBytes::Write(data, entries[i].rk, 6 + 6 * i);
    }
    LeBytes::Write(data, lastColumn, data.size() - 2);
    CELL_WRITE_TAIL()
}

// ---- formula -------------------------------------------------------------------------------------------

typedef CellBlock::Formula Formula;

static const size_t kMaxStringChars = 32767;

Formula::String::String() : present(false), flags(0)
{
    code = 0x0207;
    dataSize = 0;
    recordSize = 4;
}

uint32_t Formula::String::Read(const uint8_t* p, size_t avail)
{
    uint32_t n = Record::Read(p, avail);
    if (!n) return 0;
    int16_t count;
    LeBytes::Read(data, count, 0);
    LeBytes::Read(data, flags, 2);
    text.clear();
    if (count < 0) count = 0;
    std::vector<uint16_t> units(size_t(count), 0);
    for (size_t i = 0; i < units.size(); ++i) {
        if (flags & 1) {
            LeBytes::Read(data, units[i], 3 + 2 * i);  // a unit past the record's end reads as 0
        } else {
            uint8_t b = 0;
            LeBytes::Read(data, b, 3 + i);
            units[i] = b;
        }
    }
    text = WideFromUtf16(units.data(), units.size());
    present = true;
    ReleaseData();
    continuations.clear();
    return n;
}

uint32_t Formula::String::DataSize()
{
    if (!present) {
        dataSize = 0;
        return 0;
    }
    size_t units = std::min<size_t>(Utf16FromWide(text.data(), text.size()).size(), kMaxStringChars);
    dataSize = uint32_t(3 + units * ((flags & 1) ? 2 : 1));
    return dataSize;
}

uint32_t Formula::String::Write(uint8_t* out)
{
    std::vector<uint16_t> units = Utf16FromWide(text.data(), text.size());
    if (units.size() > kMaxStringChars) units.resize(kMaxStringChars);  // the count is a signed 16-bit number
    data.assign(DataSize(), 0);
    LeBytes::Write(data, uint16_t(units.size()), 0);
    LeBytes::Write(data, flags, 2);
    for (size_t i = 0; i < units.size(); ++i) {
        if (flags & 1)
            LeBytes::Write(data, units[i], 3 + 2 * i);
        else
            LeBytes::Write(data, uint8_t(units[i] <= 0xFF ? units[i] : '?'), 3 + i);
    }
    uint32_t n = Record::Write(out);
    ReleaseData();
    return n;
}

Formula::Formula() : options(0), reserved(0), attachedKind(0xFFFF)
{
    code = 0x0006;
    std::memset(result, 0, sizeof(result));
    dataSize = 20;
    recordSize = 24;
}

Record* Formula::Attached()
{
    switch (attachedKind) {
    case 0x0221: return &array;
    case 0x00BC: return &shrFmla;
    case 0x04BC: return &shrFmla1;
    case 0x0036: return &table;
    default: return nullptr;
    }
}

uint32_t Formula::Read(const uint8_t* p, size_t avail)
{
    uint32_t n = Record::Read(p, avail);
    if (!n) return 0;
    LeBytes::Read(data, row, 0);
    LeBytes::Read(data, column, 2);
    LeBytes::Read(data, xfIndex, 4);
    for (int i = 0; i < 8; ++i) LeBytes::Read(data, result[i], 6 + i);
    LeBytes::Read(data, options, 14);
    LeBytes::Read(data, reserved, 16);
    if (data.size() > 20)
        expression.assign(data.begin() + 20, data.end());
    else
        expression.clear();
    ReleaseData();
    continuations.clear();
    size_t q = n;
    attachedKind = 0xFFFF;
    uint16_t next = PeekCode(p, avail, q);
    if (next == 0x0221 || next == 0x00BC || next == 0x04BC || next == 0x0036) {
        attachedKind = next;
        uint32_t m = Attached()->Read(p + q, avail - q);
        if (!m) return 0;
        q += m;
    }
    string.present = false;
    if (PeekCode(p, avail, q) == 0x0207) {
        uint32_t m = string.Read(p + q, avail - q);
        if (!m) return 0;
        q += m;
    }
    return uint32_t(q);
}

uint32_t Formula::DataSize()
{
    dataSize = uint32_t(20 + expression.size());
    return dataSize;
}

uint32_t Formula::RecordSize()
{
    uint32_t size = FramedSize(DataSize());
    if (Record* a = Attached()) size += a->RecordSize();
    if (string.present) size += string.RecordSize();
    recordSize = size;
    return size;
}

uint32_t Formula::Write(uint8_t* out)
{
    data.assign(DataSize(), 0);
    LeBytes::Write(data, row, 0);
    LeBytes::Write(data, column, 2);
    LeBytes::Write(data, xfIndex, 4);
    for (int i = 0; i < 8; ++i) LeBytes::Write(data, result[i], 6 + i);
    LeBytes::Write(data, options, 14);
    LeBytes::Write(data, uint32_t(0), 16);
    if (!expression.empty()) std::memcpy(&data[20], expression.data(), expression.size());
    uint32_t p = Record::Write(out);
    ReleaseData();
    if (Record* a = Attached()) p += a->Write(out + p);
    if (string.present) p += string.Write(out + p);
    return p;
}

// ---- cell holder -----------------------------------------------------------------------------------------

CellBlock::CellBlock() : refCount(0), kind(0xFFFF), record(nullptr) {}

CellBlock::~CellBlock()
{
    delete record;
}

void CellBlock::SetType(uint16_t k)
{
    if (k == kind && record) return;
    delete record;
    record = nullptr;
    kind = k;
    switch (k) {
    case 0x0201: record = new Blank; break;
    case 0x0203: record = new Number; break;
    case 0x0205: record = new BoolErr; break;
    case 0x027E: record = new RK; break;
    case 0x0006: record = new Formula; break;
    case 0x00BD: record = new MulRK; break;
    case 0x00BE: record = new MulBlank; break;
    case 0x00FD: record = new LabelSST; break;
    default: kind = 0xFFFF; break;  // callers pass only the kinds above
    }
}

uint32_t CellBlock::Read(const uint8_t* p, size_t avail)
{
    uint16_t k = PeekCode(p, avail, 0);
    SetType(k);
    if (!record) return 0;
    return record->Read(p, avail);
}

uint32_t CellBlock::Write(uint8_t* out)
{
    return record ? record->Write(out) : 0;
}

uint32_t CellBlock::RecordSize()
{
    return record ? record->RecordSize() : 0;
}

uint16_t CellBlock::RowIndex() const
{
    return record ? record->row : 0;
}

uint16_t CellBlock::ColIndex() const
{
    return record ? record->column : 0;
}

// ---- row blocks and the sheet ----------------------------------------------------------------------------

// Records that belong behind the cell table: a row block without its DBCELL ends in front of them.
static bool EndsCellTable(uint16_t c)
{
    return c == 0x023E || c == 0x00E5 || c == 0x000A || c == 0x0809 || c == 0x0000 || c == 0xCDCD ||
           c == 0xFDFD;
}

uint32_t RowBlock::Read(const uint8_t* p, size_t avail)
{
    size_t pos = 0;
    cells.reserve(cells.size() + 1000);
    while (pos < avail) {
        if (avail - pos < 4) return 0;
        uint16_t c = LeBytes::U16(p + pos);
        uint32_t n;
        if (c == 0x00D7) {
            n = dbcell.Read(p + pos, avail - pos);
            return n ? uint32_t(pos + n) : 0;
        }
        if (EndsCellTable(c)) break;
        if (c == 0x0208) {
            rows.emplace_back();
            n = rows.back().Read(p + pos, avail - pos);
        } else if (IsCellRecordCode(c)) {
            if (cells.size() == cells.capacity()) cells.reserve(cells.size() + 1000);
            RefCount::SmartPtr<CellBlock> cell(new CellBlock);
            n = cell->Read(p + pos, avail - pos);
            cells.push_back(cell);
        } else {
            Record skipped;
            n = skipped.Read(p + pos, avail - pos);
        }
        if (!n) return 0;
        pos += n;
    }
    return uint32_t(pos);
}

uint32_t RowBlock::RecordSize()
{
    uint32_t size = 0;
    for (Row& r : rows) size += r.RecordSize();
    if (compacted) {
        size += cellsSize;
    } else {
        for (auto& c : cells) size += c->RecordSize();
    }
    return size + dbcell.RecordSize();
}

uint32_t RowBlock::Measure()
{
    uint32_t rowsSize = 0;
    for (Row& r : rows) rowsSize += r.RecordSize();
    std::vector<uint32_t> before(cells.size() + 1, 0);  // bytes of the cell records in front of each
    for (size_t k = 0; k < cells.size(); ++k) before[k + 1] = before[k] + cells[k]->RecordSize();
    cellsSize = before.back();
    dbcell.firstRowOffset = rowsSize + cellsSize;
    dbcell.offsets.assign(rows.size(), 0);
    size_t k = 0;
    bool havePrevious = false;
    uint32_t previous = 0;
    for (size_t j = 0; j < rows.size(); ++j) {
        uint16_t row = rows[j].rowIndex;
        while (k < cells.size() && cells[k]->RowIndex() < row) ++k;
        if (k >= cells.size()) continue;  // no cell record at or after this row: offset 0
        uint32_t offset = havePrevious ? before[k] - previous : rowsSize - 20 + before[k];
        dbcell.offsets[j] = uint16_t(offset);
        previous = before[k];
        havePrevious = true;
    }
    return cellsSize;
}

uint32_t RowBlock::Write(uint8_t* out)
{
    uint32_t p = 0;
    for (Row& r : rows) p += r.Write(out + p);
    for (auto& c : cells) p += c->Write(out + p);
    p += dbcell.Write(out + p);
    return p;
}

uint32_t Worksheet::CellTable::Read(const uint8_t* p, size_t avail)
{
    size_t pos = 0;
    if (blocks.capacity() < 1000) blocks.reserve(1000);
    for (;;) {
        uint16_t c = PeekCode(p, avail, pos);
        if (pos + 2 > avail || (c != 0x0208 && !IsCellRecordCode(c))) break;
        blocks.emplace_back();
        uint32_t n = blocks.back().Read(p + pos, avail - pos);
        if (!n) return 0;
        if (blockSink) blockSink(blocks.back(), sinkContext);
        pos += n;
    }
    return uint32_t(pos);
}

uint32_t Worksheet::CellTable::RecordSize()
{
    uint32_t size = 0;
    for (RowBlock& b : blocks) size += b.RecordSize();
    return size;
}

uint32_t Worksheet::CellTable::Write(uint8_t* out)
{
    uint32_t p = 0;
    for (RowBlock& b : blocks) p += b.Write(out + p);
    return p;
}

uint32_t Worksheet::MergedCells::MergedCell::Read(const uint8_t* d)
{
    firstRow = LeBytes::U16(d);
    lastRow = LeBytes::U16(d + 2);
    firstColumn = LeBytes::U16(d + 4);
    lastColumn = LeBytes::U16(d + 6);
    return 8;
}

uint32_t Worksheet::MergedCells::MergedCell::Write(uint8_t* d)
{
    LeBytes::Write(d, firstRow, 0);
    LeBytes::Write(d, lastRow, 2);
    LeBytes::Write(d, firstColumn, 4);
    LeBytes::Write(d, lastColumn, 6);
    return 8;
}

uint32_t Worksheet::MergedCells::Read(const uint8_t* p, size_t avail)
{
    size_t pos = 0;
    if (ranges.capacity() < 1000) ranges.reserve(1000);
    while (PeekCode(p, avail, pos) == 0x00E5) {
        Record r;
        uint32_t n = r.Read(p + pos, avail - pos);
        if (!n) return 0;
        size_t count = r.data.size() >= 2 ? LeBytes::U16(r.data.data()) : 0;
        size_t held = r.data.size() >= 2 ? (r.data.size() - 2) / 8 : 0;
        if (count > held) count = held;  // no more ranges than the record holds
        for (size_t i = 0; i < count; ++i) {
            ranges.emplace_back();
            ranges.back().Read(r.data.data() + 2 + 8 * i);
        }
        pos += n;
    }
    return uint32_t(pos);
}

uint32_t Worksheet::MergedCells::RecordSize()
{
    size_t records = (ranges.size() + kRangesPerRecord - 1) / kRangesPerRecord;
    return uint32_t(8 * ranges.size() + 6 * records);
}

uint32_t Worksheet::MergedCells::Write(uint8_t* out)
{
    uint32_t p = 0;
    for (size_t from = 0; from < ranges.size(); from += kRangesPerRecord) {
        size_t k = ranges.size() - from < kRangesPerRecord ? ranges.size() - from : size_t(kRangesPerRecord);
        LeBytes::Write(out, uint16_t(0x00E5), p);
        LeBytes::Write(out, uint16_t(k * 8 + 2), p + 2);
        LeBytes::Write(out, uint16_t(k), p + 4);
        p += 6;
        for (size_t i = 0; i < k; ++i) p += ranges[from + i].Write(out + p);
    }
    return p;
}

Worksheet::Worksheet()
{
    bof.type = kSubstreamWorksheet;
}

uint32_t Worksheet::Read(const uint8_t* p, size_t avail)
{
    size_t pos = 0;
    while (pos < avail) {
        if (avail - pos < 4) return 0;
        uint16_t c = LeBytes::U16(p + pos);
        const uint8_t* at = p + pos;
        size_t left = avail - pos;
        uint32_t n = 0;
        switch (c) {
        case 0x000A:
            n = eof.Read(at, left);
            return n ? uint32_t(pos + n) : 0;
        case 0x0000: case 0xCDCD: case 0xFDFD:
            return uint32_t(pos);
        case 0x0809:
            if (pos > 0) return 0;  // an embedded substream (a chart): not carried, so not loaded
            n = bof.Read(at, left);
            break;
        case 0x020B: n = index.Read(at, left); break;
        case 0x007D:
            colInfos.infos.emplace_back();
            n = colInfos.infos.back().Read(at, left);
            break;
        case 0x0200: n = dimensions.Read(at, left); break;
        case 0x023E: n = window.Read(at, left); break;
        case 0x00E5: n = mergedCells.Read(at, left); break;
        default:
            if (c == 0x0208 || IsCellRecordCode(c)) {
                n = cellTable.Read(at, left);
            } else {
                Record skipped;
                n = skipped.Read(at, left);
            }
        }
        if (!n) return 0;
        pos += n;
    }
    return uint32_t(pos);
}

uint32_t Worksheet::RecordSize()
{
    return bof.RecordSize() + index.RecordSize() + colInfos.RecordSize() + dimensions.RecordSize() +
           cellTable.RecordSize() + window.RecordSize() + mergedCells.RecordSize() + eof.RecordSize();
}

uint32_t Worksheet::Write(uint8_t* out)
{
    uint32_t p = 0;
    p += bof.Write(out + p);
    p += index.Write(out + p);
    p += colInfos.Write(out + p);
    p += dimensions.Write(out + p);
    p += cellTable.Write(out + p);
    p += window.Write(out + p);
    p += mergedCells.Write(out + p);
    p += eof.Write(out + p);
    return p;
}

}  // namespace Xls
