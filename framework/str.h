#pragma once
// CString: an 8-bit text (GBK at run time) with the usual operations.
//
// Lengths and indexes count bytes. Searching, replacing, trimming, case changes, reversing and tokenising
// step over GBK double-byte characters as units, so a trail byte (0x40..0xFE, which includes '\\', '|' and
// ASCII letters) never matches a single-byte character: CString("運\\x").Find('\\') finds the real backslash.
//
// Format and AppendFormat take printf formats; a CString argument is passed as its text, so
// s.Format("%s", other) works as well as s.Format("%s", (LPCSTR)other).
#include <string>
#include <utility>

#include "framework/afx.h"

class CString {
public:
    CString() {}
    CString(const CString& other) : m_s(other.m_s) {}
    CString(CString&& other) noexcept : m_s(std::move(other.m_s)) {}
    // A null pointer gives an empty text; MAKEINTRESOURCE(id) loads string resource id.
    CString(LPCSTR text);
    CString(LPCSTR text, int length);
    explicit CString(char ch, int repeat = 1);

    CString& operator=(const CString& other) { m_s = other.m_s; return *this; }
    CString& operator=(CString&& other) noexcept { m_s = std::move(other.m_s); return *this; }
    CString& operator=(LPCSTR text);
    CString& operator=(char ch);

    int GetLength() const { return (int)m_s.size(); }
    BOOL IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    char GetAt(int index) const;
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }
    operator LPCSTR() const { return m_s.c_str(); }
    LPCSTR GetString() const { return m_s.c_str(); }

    CString& operator+=(const CString& text) { m_s += text.m_s; return *this; }
    CString& operator+=(LPCSTR text);
    CString& operator+=(char ch) { m_s += ch; return *this; }
    void Append(LPCSTR text, int length);
    void AppendChar(char ch) { m_s += ch; }
    void SetString(LPCSTR text, int length);

    // Byte-wise comparison (strcmp); CompareNoCase folds ASCII letters only.
    int Compare(LPCSTR text) const;
    int CompareNoCase(LPCSTR text) const;
    int Collate(LPCSTR text) const { return Compare(text); }

    // Substrings by byte position, clamped to the text.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    // The leading characters that are (SpanIncluding) or are not (SpanExcluding) in the set.
    CString SpanIncluding(LPCSTR charSet) const;
    CString SpanExcluding(LPCSTR charSet) const;

    // Byte index of the first match at or after start (at a character boundary), or -1.
    int Find(char ch, int start = 0) const;
    int Find(LPCSTR sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR charSet) const;
    // Next token delimited by any character of tokens, starting at start; start becomes -1 at the end.
    CString Tokenize(LPCSTR tokens, int& start) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    // Number of replacements / removals.
    int Replace(char oldCh, char newCh);
    int Replace(LPCSTR oldText, LPCSTR newText);
    int Remove(char ch);
    // New length after the change.
    int Insert(int index, char ch);
    int Insert(int index, LPCSTR text);
    int Delete(int index, int count = 1);

    CString& Trim() { return TrimRight().TrimLeft(); }
    CString& Trim(char target) { return TrimRight(target).TrimLeft(target); }
    CString& Trim(LPCSTR targets) { return TrimRight(targets).TrimLeft(targets); }
    CString& TrimLeft();
    CString& TrimLeft(char target);
    CString& TrimLeft(LPCSTR targets);
    CString& TrimRight();
    CString& TrimRight(char target);
    CString& TrimRight(LPCSTR targets);

    template <typename... Args>
    void Format(LPCSTR format, Args&&... args) { FormatArgs(format, FormatArg(std::forward<Args>(args))...); }
    template <typename... Args>
    void Format(UINT formatId, Args&&... args)
    {
        CString format;
        if (format.LoadString(formatId))
            FormatArgs(format.GetString(), FormatArg(std::forward<Args>(args))...);
        else
            Empty();
    }
    template <typename... Args>
    void AppendFormat(LPCSTR format, Args&&... args) { AppendFormatArgs(format, FormatArg(std::forward<Args>(args))...); }
    void FormatV(LPCSTR format, va_list args);
    void AppendFormatV(LPCSTR format, va_list args);

    // Loads a string resource (converted to the ANSI code page). FALSE when it does not exist.
    BOOL LoadString(UINT id);
    BOOL LoadString(HINSTANCE instance, UINT id);

    // A writable buffer of at least minLength bytes plus a NUL; ReleaseBuffer(-1) takes the length up to
    // the first NUL, ReleaseBuffer(n) keeps n bytes.
    LPSTR GetBuffer(int minLength);
    LPSTR GetBuffer() { return GetBuffer(0); }
    LPSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void Preallocate(int length) { m_s.reserve(length > 0 ? (size_t)length : 0); }
    void FreeExtra() { m_s.shrink_to_fit(); }

private:
    template <typename T>
    static T FormatArg(T value) { return value; }
    static LPCSTR FormatArg(const CString& value) { return value.GetString(); }
    static LPCSTR FormatArg(CString& value) { return value.GetString(); }
    void FormatArgs(LPCSTR format, ...);
    void AppendFormatArgs(LPCSTR format, ...);

    std::string m_s;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCSTR b);
CString operator+(LPCSTR a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
inline bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CString& a, LPCSTR b) { return a.Compare(b) != 0; }
inline bool operator!=(LPCSTR a, const CString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, LPCSTR b) { return a.Compare(b) < 0; }
inline bool operator<(LPCSTR a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, LPCSTR b) { return a.Compare(b) > 0; }
inline bool operator>(LPCSTR a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, LPCSTR b) { return a.Compare(b) <= 0; }
inline bool operator<=(LPCSTR a, const CString& b) { return b.Compare(a) >= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, LPCSTR b) { return a.Compare(b) >= 0; }
inline bool operator>=(LPCSTR a, const CString& b) { return b.Compare(a) <= 0; }
