#pragma once
// CXmlDocument: a small in-place XML reader for window descriptions. It reads nested elements, attributes
// in double quotes, the entities &amp; &lt; &gt; &quot; &apos;, and skips comments ("<!" ... "->") and
// processing instructions ("<?" ... "?>"). Texts are 8-bit ANSI (GBK); names compare byte for byte.
//
// The document keeps one private copy of the text and cuts names, values and element data out of it by
// writing NULs; elements live in one table linked by indexes (record 0 is unused, the root is element 1).
// Walk it with CXmlNode (xmlnode.h). Every load releases the previous content; a failed load leaves the
// document empty and keeps an error message (one of the texts listed in xmldocument.cpp) and up to 49
// characters of the text where the parse stopped. Nothing is thrown.
#include <cstddef>
#include <cstdint>
#include <vector>

class CXmlNode;

struct tagXmlElement {
    uint32_t name;     // offset of the name in the text
    uint32_t child;    // first child, 0 for none
    uint32_t sibling;  // next sibling, 0 for none
    uint32_t parent;   // 0 at the top level
    uint32_t data;     // offset of the element's text content
};

class CXmlDocument {
public:
    // Encodings of LoadFromFile / LoadFromMemory: UTF-8, UTF-16 with a byte-order mark; any other value
    // takes the bytes as ANSI text.
    enum { EncodingAnsi = 0, EncodingUtf8 = 1, EncodingUtf16 = 2 };
    // Largest file LoadFromFile reads.
    static const uint32_t kMaxFileSize = 4u * 1024 * 1024;

    explicit CXmlDocument(const char* text = nullptr);
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    bool LoadFromFile(const char* path, int encoding);
    bool LoadFromMemory(const void* bytes, size_t size, int encoding);
    bool LoadFromString(const char* text);
    void Release();

    bool IsValid() const { return !m_elements.empty(); }
    CXmlNode GetRoot();
    // True keeps runs of white space in element data and values as they are (the default); false shrinks a
    // run that starts with a blank to one blank.
    void SetPreserveWhitespace(bool preserve) { m_preserveWhitespace = preserve; }

    // Copy at most max - 1 characters and a NUL (nothing for max 0).
    void GetLastErrorMessage(char* buffer, size_t max) const;
    void GetLastErrorLocation(char* buffer, size_t max) const;
    const char* LastErrorMessage() const { return m_errorMessage; }

    // Element table access for CXmlNode.
    uint32_t ElementCount() const { return m_count; }
    const tagXmlElement& Element(uint32_t index) const { return m_elements[index]; }
    const char* TextAt(uint32_t offset) const { return m_text.data() + offset; }

private:
    bool Parse();
    bool ParseElements();
    bool ParseAttributes(size_t& pos);
    void ParseData(size_t& pos, size_t& dest, char terminator);
    void ParseEntity(size_t& pos, size_t& dest);
    bool SetParseError(const char* message, size_t location);
    uint32_t ReserveElement();
    void SkipWhitespace(size_t& pos) const;
    void SkipIdentifier(size_t& pos) const;
    bool AtEnd(size_t pos) const { return pos >= m_length; }
    bool At(size_t pos, const char* token) const;

    std::vector<char> m_text;  // the converted text and a final NUL
    size_t m_length = 0;       // characters before that NUL
    std::vector<tagXmlElement> m_elements;
    uint32_t m_count = 0;
    char m_errorMessage[100] = "";
    char m_errorLocation[50] = "";
    bool m_preserveWhitespace = true;
};
