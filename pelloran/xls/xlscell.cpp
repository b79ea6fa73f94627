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
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | result[i];
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

XlsCell::XlsCell() : type_(EMPTY), mergedRows_(1), mergedColumns_(1), xfIndex_(0), extra_(nullptr)
{
    value_.real = 0;
}

XlsCell::XlsCell(const XlsCell& o)
    : type_(o.type_), mergedRows_(o.mergedRows_), mergedColumns_(o.mergedColumns_), xfIndex_(o.xfIndex_),
      value_(o.value_), extra_(o.extra_ ? new Extra(*o.extra_) : nullptr)
{
}

XlsCell::XlsCell(XlsCell&& o) noexcept
    : type_(o.type_), mergedRows_(o.mergedRows_), mergedColumns_(o.mergedColumns_), xfIndex_(o.xfIndex_),
      value_(o.value_), extra_(o.extra_)
{
    o.extra_ = nullptr;
}

XlsCell& XlsCell::operator=(const XlsCell& o)
{
    if (this != &o) {
        XlsCell copy(o);
        *this = std::move(copy);
    }
    return *this;
}

XlsCell& XlsCell::operator=(XlsCell&& o) noexcept
{
    if (this != &o) {
        delete extra_;
        type_ = o.type_;
        mergedRows_ = o.mergedRows_;
        mergedColumns_ = o.mergedColumns_;
        xfIndex_ = o.xfIndex_;
        value_ = o.value_;
        extra_ = o.extra_;
        o.extra_ = nullptr;
    }
    return *this;
}

XlsCell::~XlsCell()
{
    delete extra_;
}

XlsCell::Extra& XlsCell::Ensure()
{
    if (!extra_) extra_ = new Extra;
    return *extra_;
}

// Truncation toward zero into an int, for values inside its range only.
static bool ToInt(double d, int& out)
{
    if (!(d > -2147483649.0 && d < 2147483648.0)) return false;
    out = int(d);
    return true;
}

bool XlsCell::GetInt(int& v) const
{
    switch (type_) {
    case INTEGER: v = value_.integer; return true;
    case REAL:
        if (ToInt(value_.real, v)) return true;
        break;
    case FORMULA:
        if (extra_ && extra_->formula && extra_->formula->HasNumericResult() &&
            ToInt(extra_->formula->NumericResult(), v))
            return true;
        break;
    }
    v = 0;
    return false;
}

bool XlsCell::GetReal(double& v) const
{
    switch (type_) {
    case INTEGER: v = value_.integer; return true;
    case REAL: v = value_.real; return true;
    case FORMULA:
        if (extra_ && extra_->formula && extra_->formula->HasNumericResult()) {
            v = extra_->formula->NumericResult();
            return true;
        }
        break;
    }
    v = 0.0;
    return false;
}

int XlsCell::GetInt() const
{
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
    if (!extra_ || extra_->text.empty()) {
        buffer[0] = '\0';
        return true;
    }
    std::memcpy(buffer, extra_->text.data(), extra_->text.size());
    return true;
}

bool XlsCell::GetWideText(wchar_t* buffer) const
{
    if (!XLS_CHECK(type_==WSTRING)) return false;
    if (!extra_ || extra_->wide.empty()) {
        buffer[0] = L'\0';
        return true;
    }
    std::memcpy(buffer, extra_->wide.data(), extra_->wide.size() * sizeof(wchar_t));
    return true;
}

size_t XlsCell::GetTextLength() const
{
    if (type_ == STRING) return extra_ && !extra_->text.empty() ? extra_->text.size() - 1 : 0;
    if (!XLS_CHECK(type_==WSTRING)) return 0;
    return extra_ && !extra_->wide.empty() ? extra_->wide.size() - 1 : 0;
}

const char* XlsCell::GetText() const
{
    if (!extra_) return nullptr;
    if (type_ == STRING) return extra_->text.empty() ? nullptr : extra_->text.data();
    if (type_ == FORMULA && extra_->formula && extra_->formula->hasText)
        return extra_->formula->narrowText.c_str();
    return nullptr;
}

const wchar_t* XlsCell::GetWideText() const
{
    if (!extra_) return nullptr;
    if (type_ == WSTRING) return extra_->wide.empty() ? nullptr : extra_->wide.data();
    if (type_ == FORMULA && extra_->formula && extra_->formula->hasText) return extra_->formula->text.c_str();
    return nullptr;
}

void XlsCell::SetInt(int v)
{
    type_ = INTEGER;
    value_.integer = v;
}

void XlsCell::SetReal(double v)
{
    type_ = REAL;
    value_.real = v;
}

void XlsCell::SetText(const char* text)
{
    size_t n = text ? std::strlen(text) : 0;
    if (n == 0) {
        EraseContents();
        return;
    }
    if (n > kMaxTextLength) n = kMaxTextLength;
    Extra& e = Ensure();
    type_ = STRING;
    e.text.assign(text, text + n);
    e.text.push_back('\0');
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
    int32_t v = int32_t(rk) >> 2;
    if (!(rk & 2)) {
        SetReal(RkToDouble(rk));
    } else if (!(rk & 1)) {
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
    e.formula = std::make_shared<CellFormula>(formula);
}

const CellFormula* XlsCell::GetFormula() const
{
    return extra_ ? extra_->formula.get() : nullptr;
}

bool XlsCell::CopyFormulaTo(Worksheet::CellTable::RowBlock::CellBlock::Formula& record) const
{
    if (type_ != FORMULA || !extra_ || !extra_->formula) return false;
    const CellFormula& f = *extra_->formula;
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
    if (extra_) {
        std::vector<char>().swap(extra_->text);
        std::vector<wchar_t>().swap(extra_->wide);
    }
}

uint32_t XlsCell::SetFormat(XlsFormat& format)
{
    xfIndex_ = format.GetXFIndex();
    return xfIndex_;
}

const std::vector<char>* XlsCell::TextBytes() const
{
    return extra_ ? &extra_->text : nullptr;
}

const std::vector<wchar_t>* XlsCell::WideTextChars() const
{
    return extra_ ? &extra_->wide : nullptr;
}

std::ostream& operator<<(std::ostream& out, const XlsCell& cell)
{
    switch (cell.GetKind()) {
    case XlsCell::EMPTY: out << '\0'; break;
    case XlsCell::INTEGER: out << cell.GetInt(); break;
    case XlsCell::REAL: out << cell.GetReal(); break;
    case XlsCell::STRING:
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
