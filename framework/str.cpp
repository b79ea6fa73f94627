/*
 * Implements an 8-bit string over std::string whose searching and editing loops walk the text one
 * GBK character at a time. CharLen gives the step, CharInSet tests a character against a set, and
 * AlignToChar moves a caller's byte position onto a boundary. Substring, insert and delete calls
 * work on plain byte positions instead. Formatting goes through FormatToString, and resource texts
 * through LoadString. Null pointers and out-of-range positions are mostly absorbed by clamping or
 * by an empty result.
 */
#include "framework/str.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// GBK: a lead byte 0x81..0xFE starts a two-byte character when a trail byte follows.
inline bool IsLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

// Length in bytes of the character at p (1 or 2); a lead byte at the end of the text counts alone.
inline int CharLen(const char* p)
{
    // Reading p[1] stays in bounds because the text ends with a NUL.
    return (IsLeadByte((unsigned char)p[0]) && p[1] != '\0') ? 2 : 1;
}

// First character boundary at or after pos.
int AlignToChar(const std::string& s, int pos)
{
    // The walk has to begin at 0, since a byte on its own does not show whether it is a lead or a
    // trail byte. With a two-byte character at the front, pos 1 gives 2.
    int i = 0;
    const int n = (int)s.size();
    while (i < pos && i < n)
        i += CharLen(s.c_str() + i);
    return i;
}

// TRUE when the character (len bytes at ch) is one of the characters of set.
bool CharInSet(const char* set, const char* ch, int len)
{
    if (!set)
        return false;
    // The set is stepped by characters too, so half of a double-byte member cannot match a single
    // byte.
    for (const char* p = set; *p;) {
        const int l = CharLen(p);
        if (l == len && memcmp(p, ch, (size_t)len) == 0)
            return true;
        p += l;
    }
    return false;
}

// Plain ASCII ranges keep case changes independent of the C locale.
inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c; }
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

std::string FormatToString(LPCSTR format, va_list args)
{
    if (!format)
        return std::string();
    va_list copy;
    // The first vsnprintf uses up the copy, leaving args intact for a second pass over a long
    // text.
    va_copy(copy, args);
    char small[256];
    const int n = vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
        return std::string();
    // vsnprintf returns the full length without the NUL: 255 still fits in small, while 256 needs
    // the heap buffer of 257 bytes.
    if (n < (int)sizeof small)
        return std::string(small, (size_t)n);
    std::vector<char> big((size_t)n + 1);
    vsnprintf(big.data(), big.size(), format, args);
    return std::string(big.data(), (size_t)n);
}

}  // namespace

CString::CString(LPCSTR text)
{
    // A pointer value up to 0xFFFF is a resource id, not an address. When the load fails, the text
    // stays empty.
    if (text && IS_INTRESOURCE(text))
        LoadString(LOWORD((ULONG_PTR)text));
    else if (text)
        m_s = text;
}

CString::CString(LPCSTR text, int length)
{
    // The length decides how much is copied, so embedded NULs are kept and the caller must own
    // that many bytes.
    if (text && length > 0)
        m_s.assign(text, (size_t)length);
}

CString::CString(char ch, int repeat)
{
    if (repeat > 0)
        m_s.assign((size_t)repeat, ch);
}

CString& CString::operator=(LPCSTR text)
{
    // Unlike the constructor, assignment treats the pointer as text only and does not look up
    // resource ids.
    if (text)
        m_s = text;
    else
        m_s.clear();
    return *this;
}

CString& CString::operator=(char ch)
{
    m_s.assign(1, ch);
    return *this;
}

char CString::GetAt(int index) const
{
    return (index >= 0 && index < GetLength()) ? m_s[(size_t)index] : '\0';
}

void CString::SetAt(int index, char ch)
{
    if (index >= 0 && index < GetLength())
        m_s[(size_t)index] = ch;
}

CString& CString::operator+=(LPCSTR text)
{
    if (text)
        m_s += text;
    return *this;
}

void CString::Append(LPCSTR text, int length)
{
    if (text && length > 0)
        m_s.append(text, (size_t)length);
}

void CString::SetString(LPCSTR text, int length)
{
    if (text && length > 0)
        m_s.assign(text, (size_t)length);
    else
        m_s.clear();
}

int CString::Compare(LPCSTR text) const
{
    return strcmp(m_s.c_str(), text ? text : "");
}

int CString::CompareNoCase(LPCSTR text) const
{
    // Folding works on copies, so neither operand changes; a null text becomes an empty one.
    CString a(*this), b(text);
    a.MakeLower();
    b.MakeLower();
    return a.Compare(b);
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    if (first < 0)
        first = 0;
    if (count < 0)
        count = 0;
    const int n = GetLength();
    if (first >= n)
        return CString();
    // Comparing with n - first rather than adding first and count avoids overflow when count is
    // very large.
    if (count > n - first)
        count = n - first;
    return CString(m_s.c_str() + first, count);
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    if (count < 0)
        count = 0;
    const int n = GetLength();
    if (count > n)
        count = n;
    return Mid(n - count, count);
}

CString CString::SpanIncluding(LPCSTR charSet) const
{
    int i = 0;
    const int n = GetLength();
    while (i < n) {
        const int l = CharLen(m_s.c_str() + i);
        if (!CharInSet(charSet, m_s.c_str() + i, l))
            break;
        i += l;
    }
    return Left(i);
}

CString CString::SpanExcluding(LPCSTR charSet) const
{
    int i = 0;
    const int n = GetLength();
    while (i < n) {
        const int l = CharLen(m_s.c_str() + i);
        if (CharInSet(charSet, m_s.c_str() + i, l))
            break;
        i += l;
    }
    return Left(i);
}

int CString::Find(char ch, int start) const
{
    if (start < 0)
        start = 0;
    const int n = GetLength();
    for (int i = AlignToChar(m_s, start); i < n;) {
        const int l = CharLen(m_s.c_str() + i);
        // The length test keeps a trail byte from matching. A lone lead byte at the end has length
        // 1 and can match.
        if (l == 1 && m_s[(size_t)i] == ch)
            return i;
        i += l;
    }
    return -1;
}

int CString::Find(LPCSTR sub, int start) const
{
    if (!sub)
        return -1;
    if (start < 0)
        start = 0;
    const int n = GetLength();
    const size_t subLen = strlen(sub);
    if (start > n)
        return -1;
    // Allowing i == n lets an empty sub match at the end: Find("", 3) on "abc" returns 3.
    for (int i = AlignToChar(m_s, start); i <= n;) {
        if ((size_t)(n - i) < subLen)
            break;
        if (memcmp(m_s.c_str() + i, sub, subLen) == 0)
            return i;
        if (i == n)
            break;
        i += CharLen(m_s.c_str() + i);
    }
    return -1;
}

int CString::ReverseFind(char ch) const
{
    // Boundaries can only be found from the front, so the scan runs forward and remembers the
    // latest match.
    int found = -1;
    const int n = GetLength();
    for (int i = 0; i < n;) {
        const int l = CharLen(m_s.c_str() + i);
        if (l == 1 && m_s[(size_t)i] == ch)
            found = i;
        i += l;
    }
    return found;
}

int CString::FindOneOf(LPCSTR charSet) const
{
    const int n = GetLength();
    for (int i = 0; i < n;) {
        const int l = CharLen(m_s.c_str() + i);
        if (CharInSet(charSet, m_s.c_str() + i, l))
            return i;
        i += l;
    }
    return -1;
}

// Runs of delimiters yield no empty tokens. On "a,,b" with ",", start goes 0, 2, 4 while "a" and
// "b" are returned; the third call gives an empty text and -1. The last token therefore comes back
// with start not yet -1, so callers should test start after a call and before using its result.
CString CString::Tokenize(LPCSTR tokens, int& start) const
{
    const int n = GetLength();
    if (start < 0 || start >= n) {
        start = -1;
        return CString();
    }
    int i = AlignToChar(m_s, start);
    while (i < n) {  // skip leading delimiters
        const int l = CharLen(m_s.c_str() + i);
        if (!CharInSet(tokens, m_s.c_str() + i, l))
            break;
        i += l;
    }
    if (i >= n) {
        start = -1;
        return CString();
    }
    const int begin = i;
    while (i < n) {
        const int l = CharLen(m_s.c_str() + i);
        if (CharInSet(tokens, m_s.c_str() + i, l))
            break;
        i += l;
    }
    CString token = Mid(begin, i - begin);
    // Steps over the whole delimiter that ended the token, which may be two bytes long.
    start = (i < n) ? i + CharLen(m_s.c_str() + i) : i;
    return token;
}

CString& CString::MakeUpper()
{
    const int n = GetLength();
    for (int i = 0; i < n;) {
        const int l = CharLen(m_s.c_str() + i);
        if (l == 1)
            m_s[(size_t)i] = AsciiUpper(m_s[(size_t)i]);
        i += l;
    }
    return *this;
}

CString& CString::MakeLower()
{
    const int n = GetLength();
    for (int i = 0; i < n;) {
        const int l = CharLen(m_s.c_str() + i);
        if (l == 1)
            m_s[(size_t)i] = AsciiLower(m_s[(size_t)i]);
        i += l;
    }
    return *this;
}

CString& CString::MakeReverse()
{
    std::string out(m_s.size(), '\0');
    const int n = GetLength();
    for (int i = 0; i < n;) {
        const int l = CharLen(m_s.c_str() + i);
        // Each character lands at its mirrored place with its bytes in order: in a 3-byte text, a
        // pair at offset 1 moves to offset 0.
        memcpy(&out[(size_t)(n - i - l)], m_s.c_str() + i, (size_t)l);
        i += l;
    }
    m_s.swap(out);
    return *this;
}

int CString::Replace(char oldCh, char newCh)
{
    int count = 0;
    const int n = GetLength();
    for (int i = 0; i < n;) {
        const int l = CharLen(m_s.c_str() + i);
        if (l == 1 && m_s[(size_t)i] == oldCh) {
            m_s[(size_t)i] = newCh;
            ++count;
        }
        i += l;
    }
    return count;
}

int CString::Replace(LPCSTR oldText, LPCSTR newText)
{
    // An empty pattern would match without advancing i, and the loop would not end.
    if (!oldText || !*oldText)
        return 0;
    if (!newText)
        newText = "";
    const size_t oldLen = strlen(oldText);
    std::string out;
    int count = 0;
    const int n = GetLength();
    for (int i = 0; i < n;) {
        if ((size_t)(n - i) >= oldLen && memcmp(m_s.c_str() + i, oldText, oldLen) == 0) {
            out += newText;
            // Skipping the whole match means that inserted text is not searched again: replacing
            // "a" with "aa" in "aba" gives "aabaa" and 2.
            i += (int)oldLen;
            ++count;
            continue;
        }
        const int l = CharLen(m_s.c_str() + i);
        out.append(m_s.c_str() + i, (size_t)l);
        i += l;
    }
    if (count)
        m_s.swap(out);
    return count;
}

int CString::Remove(char ch)
{
    std::string out;
    int count = 0;
    const int n = GetLength();
    for (int i = 0; i < n;) {
        const int l = CharLen(m_s.c_str() + i);
        if (l == 1 && m_s[(size_t)i] == ch)
            ++count;
        else
            out.append(m_s.c_str() + i, (size_t)l);
        i += l;
    }
    m_s.swap(out);
    return count;
}

int CString::Insert(int index, char ch)
{
    if (index < 0)
        index = 0;
    if (index > GetLength())
        index = GetLength();
    // The index is clamped but not moved to a character boundary, so the caller must choose one.
    m_s.insert((size_t)index, 1, ch);
    return GetLength();
}

int CString::Insert(int index, LPCSTR text)
{
    if (index < 0)
        index = 0;
    if (index > GetLength())
        index = GetLength();
    if (text)
        m_s.insert((size_t)index, text);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // A negative index moves to 0 without shortening count: Delete(-2, 3) removes the first three
    // bytes.
    if (index < 0)
        index = 0;
    if (count > 0 && index < GetLength())
        m_s.erase((size_t)index, (size_t)count);
    return GetLength();
}

CString& CString::TrimLeft()
{
    return TrimLeft(" \t\r\n\v\f");
}

CString& CString::TrimLeft(char target)
{
    // A NUL target makes an empty set, so nothing is trimmed.
    const char set[2] = {target, '\0'};
    return TrimLeft(set);
}

CString& CString::TrimLeft(LPCSTR targets)
{
    int i = 0;
    const int n = GetLength();
    while (i < n) {
        const int l = CharLen(m_s.c_str() + i);
        if (!CharInSet(targets, m_s.c_str() + i, l))
            break;
        i += l;
    }
    m_s.erase(0, (size_t)i);
    return *this;
}

CString& CString::TrimRight()
{
    return TrimRight(" \t\r\n\v\f");
}

CString& CString::TrimRight(char target)
{
    const char set[2] = {target, '\0'};
    return TrimRight(set);
}

CString& CString::TrimRight(LPCSTR targets)
{
    // Scanning forward keeps double-byte characters whole. For "a b  " keep ends at 3, so the
    // inner space survives.
    int keep = 0;  // end of the last character that is not a target
    const int n = GetLength();
    for (int i = 0; i < n;) {
        const int l = CharLen(m_s.c_str() + i);
        if (!CharInSet(targets, m_s.c_str() + i, l))
            keep = i + l;
        i += l;
    }
    m_s.resize((size_t)keep);
    return *this;
}

void CString::FormatV(LPCSTR format, va_list args)
{
    // The result is complete before m_s changes, so an argument may point into this same text.
    m_s = FormatToString(format, args);
}

void CString::AppendFormatV(LPCSTR format, va_list args)
{
    m_s += FormatToString(format, args);
}

void CString::FormatArgs(LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormatArgs(LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

BOOL CString::LoadString(UINT id)
{
    return LoadString(AfxGetResourceHandle(), id);
}

BOOL CString::LoadString(HINSTANCE instance, UINT id)
{
    std::vector<char> buffer(256);
    for (;;) {
        // LoadStringA cuts a long text silently and returns the number of bytes copied, so a
        // nearly full buffer is the only sign of a cut.
        const int n = ::LoadStringA(instance, id, buffer.data(), (int)buffer.size());
        if (n <= 0) {
            m_s.clear();
            return FALSE;
        }
        // With 256 bytes, up to 253 are accepted at once; 254 or more retries with twice the room.
        if (n < (int)buffer.size() - 2) {  // a text that fills the buffer may have been cut
            m_s.assign(buffer.data(), (size_t)n);
            return TRUE;
        }
        // Growth stops here, and whatever was loaded is kept even if it was cut.
        if (buffer.size() >= 65536) {
            m_s.assign(buffer.data(), (size_t)n);
            return TRUE;
        }
        buffer.resize(buffer.size() * 2);
    }
}

LPSTR CString::GetBuffer(int minLength)
{
    // Growing pads with NULs that count in the length until ReleaseBuffer: GetBuffer(10) on "abc"
    // reports 10, and ReleaseBuffer() brings it back to 3.
    if (minLength > GetLength())
        m_s.resize((size_t)minLength);
    return &m_s[0];
}

LPSTR CString::GetBufferSetLength(int length)
{
    m_s.resize(length > 0 ? (size_t)length : 0);
    return &m_s[0];
}

void CString::ReleaseBuffer(int newLength)
{
    // The search is bounded by the size, so a buffer filled without a NUL keeps its full length.
    if (newLength < 0)
        newLength = (int)strnlen(m_s.c_str(), m_s.size());
    if (newLength > GetLength())
        newLength = GetLength();
    m_s.resize((size_t)newLength);
}

CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, LPCSTR b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(LPCSTR a, const CString& b)
{
    // The constructor turns a null left operand into an empty text; a null right operand is
    // ignored by +=.
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, char b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(char a, const CString& b)
{
    CString r(a, 1);
    r += b;
    return r;
}
