/*
 * Stores a cell's value and converts it between kinds. A number sits directly in value_ until a
 * setter needs room for a text, a formula, a merge count or a large XF index. Ensure then moves
 * the number into a heap block, and value_ holds the pointer to it. boxed_ tells which of the two
 * value_ is, so both must change together, while type_ decides how the value is read. Once made,
 * the block stays until the cell is destroyed, assigned over or moved from.
 */
#include "pelloran/xls/xlscell.h"

#include <cstring>
#include <cwchar>

#include "pelloran/xls/cellformula.h"
#include "pelloran/xls/worksheet.h"
#include "pelloran/xls/xlsassert.h"
#include "pelloran/xls/xlsformat.h"
#include "pelloran/xls/xlstext.h"

namespace Xls {

double CellFormula::NumericResult() const
{
    // Assembles the stored bytes with the lowest first, whatever the machine's byte order: result
    // 00 00 00 00 00 00 F0 3F gives 1.0.
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | result[i];
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

XlsCell::XlsCell() : value_{0, 0}, xfIndex_(0), type_(EMPTY), boxed_(0) {}

// Copies the block deeply, so that each cell deletes its own; only the formula object stays shared
// through its shared_ptr. boxed_ starts at 0 because value_ briefly holds the other cell's
// pointer.
XlsCell::XlsCell(const XlsCell& o) : value_{o.value_[0], o.value_[1]}, xfIndex_(o.xfIndex_), type_(o.type_), boxed_(0)
{
    if (o.boxed_) {
        Extra* e = new Extra(*o.Box());
        std::memcpy(value_, &e, sizeof e);
        boxed_ = 1;
    }
}

XlsCell::XlsCell(XlsCell&& o) noexcept
    : value_{o.value_[0], o.value_[1]}, xfIndex_(o.xfIndex_), type_(o.type_), boxed_(o.boxed_)
{
    // The source gives up the block, or both destructors would delete it. It keeps its kind, so a
    // moved-from STRING cell has no block, a case the text getters allow for.
    o.boxed_ = 0;
    o.value_[0] = o.value_[1] = 0;
}

XlsCell& XlsCell::operator=(const XlsCell& o)
{
    if (this != &o) {
        // The copy is complete before this cell changes, so a failed allocation leaves the old
        // contents intact.
        XlsCell copy(o);
        *this = std::move(copy);
    }
    return *this;
}

XlsCell& XlsCell::operator=(XlsCell&& o) noexcept
{
    // Moving a cell onto itself would otherwise delete the block and then keep its pointer.
    if (this != &o) {
        if (boxed_)
            delete Box();
        value_[0] = o.value_[0];
        value_[1] = o.value_[1];
        xfIndex_ = o.xfIndex_;
        type_ = o.type_;
        boxed_ = o.boxed_;
        o.boxed_ = 0;
        o.value_[0] = o.value_[1] = 0;
    }
    return *this;
}

XlsCell::~XlsCell()
{
    if (boxed_)
        delete Box();
}

XlsCell::Extra& XlsCell::Ensure()
{
    if (boxed_)
        return *Box();
    Extra* e = new Extra;
    e->value.real = 0;
    // The number must be read while boxed_ is still 0 and before the pointer overwrites value_. An
    // integer occupies only the first word; the second may hold leftovers of an earlier real.
    if (type_ == INTEGER)
        e->value.integer = Integer();
    else
        std::memcpy(&e->value.real, value_, 8);
    e->xfIndex = xfIndex_;
    e->mergedRows = e->mergedColumns = 1;
    std::memcpy(value_, &e, sizeof e);
    boxed_ = 1;
    return *e;
}

int32_t XlsCell::Integer() const
{
    if (boxed_)
        return Box()->value.integer;
    return int32_t(value_[0]);
}

double XlsCell::Real() const
{
    if (boxed_)
        return Box()->value.real;
    double d;
    std::memcpy(&d, value_, 8);
    return d;
}

// Index 65535 still fits the cell itself, 65536 forces a block. With a block present, its xfIndex
// is the one that counts and xfIndex_ goes stale.
void XlsCell::SetXFIndex(uint32_t index)
{
    if (boxed_)
        Box()->xfIndex = index;
    else if (index <= 0xFFFF)
        xfIndex_ = uint16_t(index);
    else
        Ensure().xfIndex = index;
}

void XlsCell::SetMergedRows(uint16_t rows)
{
    // A count of 1 is what a cell without a block reports anyway, so it allocates nothing.
    if (boxed_ || rows != 1)
        Ensure().mergedRows = rows;
}

void XlsCell::SetMergedColumns(uint16_t columns)
{
    if (boxed_ || columns != 1)
        Ensure().mergedColumns = columns;
}

// Truncation toward zero into an int, for values inside its range only.
static bool ToInt(double d, int& out)
{
    // Bounds are exclusive because truncation follows: 2147483647.9 passes and gives 2147483647,
    // while 2147483648.0 fails. NaN fails both comparisons and is refused by the negated test.
    if (!(d > -2147483649.0 && d < 2147483648.0)) return false;
    out = int(d);
    return true;
}

bool XlsCell::GetInt(int& v) const
{
    switch (type_) {
    case INTEGER: v = Integer(); return true;
    case REAL:
        if (ToInt(Real(), v)) return true;
        break;
    case FORMULA:
        if (boxed_ && Box()->formula && Box()->formula->HasNumericResult() &&
            ToInt(Box()->formula->NumericResult(), v))
            return true;
        break;
    }
    v = 0;
    return false;
}

bool XlsCell::GetReal(double& v) const
{
    switch (type_) {
    case INTEGER: v = Integer(); return true;
    case REAL: v = Real(); return true;
    case FORMULA:
        if (boxed_ && Box()->formula && Box()->formula->HasNumericResult()) {
            v = Box()->formula->NumericResult();
            return true;
        }
        break;
    }
    v = 0.0;
    return false;
}

int XlsCell::GetInt() const
{
    // Needs no initial value: the overload writes v on failure too, as 0.
    int v;
    GetInt(v);
    return v;
}

double XlsCell::GetReal() const
{
    double v;
    GetReal(v);
    return v;
}

bool XlsCell::GetText(char* buffer) const
{
    if (!XLS_CHECK(type_==STRING)) return false;
    if (!boxed_ || Box()->text.empty()) {
        buffer[0] = '\0';
        return true;
    }
    // The stored size counts the terminator, so the buffer needs GetTextLength() + 1 characters.
    std::memcpy(buffer, Box()->text.data(), Box()->text.size());
    return true;
}

bool XlsCell::GetWideText(wchar_t* buffer) const
{
    if (!XLS_CHECK(type_==WSTRING)) return false;
    if (!boxed_ || Box()->wide.empty()) {
        buffer[0] = L'\0';
        return true;
    }
    std::memcpy(buffer, Box()->wide.data(), Box()->wide.size() * sizeof(wchar_t));
    return true;
}

size_t XlsCell::GetTextLength() const
{
    if (type_ == STRING) return boxed_ && !Box()->text.empty() ? Box()->text.size() - 1 : 0;
    if (!XLS_CHECK(type_==WSTRING)) return 0;
    return boxed_ && !Box()->wide.empty() ? Box()->wide.size() - 1 : 0;
}

const char* XlsCell::GetText() const
{
    if (!boxed_) return nullptr;
    if (type_ == STRING) return Box()->text.empty() ? nullptr : Box()->text.data();
    if (type_ == FORMULA && Box()->formula && Box()->formula->hasText)
        return Box()->formula->narrowText.c_str();
    return nullptr;
}

const wchar_t* XlsCell::GetWideText() const
{
    if (!boxed_) return nullptr;
    if (type_ == WSTRING) return Box()->wide.empty() ? nullptr : Box()->wide.data();
    if (type_ == FORMULA && Box()->formula && Box()->formula->hasText) return Box()->formula->text.c_str();
    return nullptr;
}

void XlsCell::SetInt(int v)
{
    type_ = INTEGER;
    if (boxed_)
        Box()->value.integer = v;
    else
        value_[0] = uint32_t(v);
}

void XlsCell::SetReal(double v)
{
    type_ = REAL;
    if (boxed_)
        Box()->value.real = v;
    else
        std::memcpy(value_, &v, 8);
}

void XlsCell::SetText(const char* text)
{
    size_t n = text ? std::strlen(text) : 0;
    // Null and empty texts never reach the vectors, so a stored text has at least one character
    // before its terminator.
    if (n == 0) {
        EraseContents();
        return;
    }
    if (n > kMaxTextLength) n = kMaxTextLength;
    Extra& e = Ensure();
    type_ = STRING;
    e.text.assign(text, text + n);
    e.text.push_back('\0');
    // Swapping with a temporary frees the memory, where clear() would keep the capacity.
    std::vector<wchar_t>().swap(e.wide);
}

void XlsCell::SetWideText(const wchar_t* text)
{
    size_t n = text ? std::wcslen(text) : 0;
    if (n == 0) {
        EraseContents();
        return;
    }
    if (n > kMaxTextLength) n = kMaxTextLength;
    Extra& e = Ensure();
    type_ = WSTRING;
    e.wide.assign(text, text + n);
    e.wide.push_back(L'\0');
    std::vector<char>().swap(e.text);
}

void XlsCell::SetRK(uint32_t rk)
{
    // The low two bits are flags: bit 1 marks an integer, bit 0 a value to be divided by 100. The
    // signed shift keeps negative numbers negative.
    int32_t v = int32_t(rk) >> 2;
    if (!(rk & 2)) {
        SetReal(RkToDouble(rk));
    } else if (!(rk & 1)) {
        // With both flags set, 49203 holds 12300 and becomes the integer 123, while 49383 holds
        // 12345 and becomes the real 123.45.
        SetInt(v);
    } else if (v % 100 == 0) {
        SetInt(v / 100);
    } else {
        SetReal(v / 100.0);
    }
}

void XlsCell::SetFormula(const CellFormula& formula)
{
    Extra& e = Ensure();
    type_ = FORMULA;
    // A new object is made instead of changing the old one, which copies of this cell may still
    // share.
    e.formula = std::make_shared<CellFormula>(formula);
}

const CellFormula* XlsCell::GetFormula() const
{
    return boxed_ ? Box()->formula.get() : nullptr;
}

bool XlsCell::CopyFormulaTo(Worksheet::CellTable::RowBlock::CellBlock::Formula& record) const
{
    // The kind is tested as well, since a block keeps its formula after a number or text is set.
    if (type_ != FORMULA || !boxed_ || !Box()->formula) return false;
    const CellFormula& f = *Box()->formula;
    record.attachedKind = f.attachedCode;
    std::memcpy(record.result, f.result, 8);
    record.options = f.options;
    record.expression = f.expression;
    if (Record* a = record.Attached()) {
        a->data = f.attachedData;
        a->dataSize = uint32_t(f.attachedData.size());
        a->continuations.clear();
    }
    record.string.present = f.hasText;
    record.string.text = f.text;
    record.string.flags = f.textFlags;
    return true;
}

void XlsCell::EraseContents()
{
    type_ = EMPTY;
    if (boxed_) {
        std::vector<char>().swap(Box()->text);
        std::vector<wchar_t>().swap(Box()->wide);
    }
}

uint32_t XlsCell::SetFormat(XlsFormat& format)
{
    uint32_t index = format.GetXFIndex();
    SetXFIndex(index);
    return index;
}

const std::vector<char>* XlsCell::TextBytes() const
{
    // A block without a text yields an empty vector, not null, so callers must handle both.
    return boxed_ ? &Box()->text : nullptr;
}

const std::vector<wchar_t>* XlsCell::WideTextChars() const
{
    return boxed_ ? &Box()->wide : nullptr;
}

std::ostream& operator<<(std::ostream& out, const XlsCell& cell)
{
    switch (cell.GetKind()) {
    case XlsCell::EMPTY: out << '\0'; break;
    case XlsCell::INTEGER: out << cell.GetInt(); break;
    case XlsCell::REAL: out << cell.GetReal(); break;
    case XlsCell::STRING:
        // GetText is null for a STRING cell without a stored text, and streaming a null char
        // pointer is undefined.
        if (const char* t = cell.GetText()) out << t;
        break;
    case XlsCell::WSTRING:
        if (const wchar_t* t = cell.GetWideText()) out << NarrowChars(t, std::wcslen(t), '?');
        break;
    default: break;
    }
    return out;
}

}  // namespace Xls
