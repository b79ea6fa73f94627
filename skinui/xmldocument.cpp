#include "skinui/xmldocument.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "os/ansitext.h"
#include "skinui/xmlnode.h"

// Error messages (the complete list):
//   "打开文件失败"                        the file cannot be opened
//   "File is empty"                       file size 0
//   "File too large"                      file size above kMaxFileSize
//   "Could not read file"                 fewer bytes read than the size; UTF-16 text without byte-order mark
//   "Expected start tag"                  anything but "<" where an element must begin
//   "Error parsing element name"          the text ends inside an element name
//   "Expected start-tag closing"          a start tag does not end with ">" or "/>"
//   "Expected end-tag start"              element data not followed by "<"
//   "Unmatched closing tag"               an end tag names another element, or does not end with ">"
//   "Error while parsing attributes"      an attribute name not followed by "="
//   "Expected attribute value"            the value does not begin with a double quote
//   "Error while parsing attribute string"  the text ends inside a quoted value

namespace {

bool IsLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

bool IsTrailByte(unsigned char c)
{
    return c >= 0x40 && c <= 0xFE && c != 0x7F;
}

void CopyText(char* buffer, size_t max, const char* text)
{
    if (!buffer || max == 0)
        return;
    size_t n = strlen(text);
    if (n > max - 1)
        n = max - 1;
    memcpy(buffer, text, n);
    buffer[n] = '\0';
}

}  // namespace

CXmlDocument::CXmlDocument(const char* text)
{
    if (text)
        LoadFromString(text);
}

void CXmlDocument::Release()
{
    std::vector<char>().swap(m_text);
    std::vector<tagXmlElement>().swap(m_elements);
    m_length = 0;
    m_count = 0;
}

CXmlNode CXmlDocument::GetRoot()
{
    if (m_count > 1)
        return CXmlNode(this, 1);
    return CXmlNode();
}

void CXmlDocument::GetLastErrorMessage(char* buffer, size_t max) const
{
    CopyText(buffer, max, m_errorMessage);
}

void CXmlDocument::GetLastErrorLocation(char* buffer, size_t max) const
{
    CopyText(buffer, max, m_errorLocation);
}

bool CXmlDocument::LoadFromString(const char* text)
{
    Release();
    if (!text)
        return false;
    return LoadFromMemory(text, strlen(text), EncodingAnsi);
}

bool CXmlDocument::LoadFromFile(const char* path, int encoding)
{
    Release();
    m_errorLocation[0] = '\0';
    FILE* file = path ? fopen(path, "rb") : nullptr;
    if (!file) {
        CopyText(m_errorMessage, sizeof m_errorMessage, "打开文件失败");
        return false;
    }
    long size = -1;
    if (fseek(file, 0, SEEK_END) == 0)
        size = ftell(file);
    if (size == 0) {
        fclose(file);
        CopyText(m_errorMessage, sizeof m_errorMessage, "File is empty");
        return false;
    }
    if (size < 0 || (unsigned long)size > kMaxFileSize) {
        fclose(file);
        CopyText(m_errorMessage, sizeof m_errorMessage, size < 0 ? "Could not read file" : "File too large");
        return false;
    }
    std::vector<char> buffer((size_t)size);
    rewind(file);
    const size_t got = fread(buffer.data(), 1, buffer.size(), file);
    fclose(file);
    if (got < buffer.size()) {
        CopyText(m_errorMessage, sizeof m_errorMessage, "Could not read file");
        return false;
    }
    return LoadFromMemory(buffer.data(), buffer.size(), encoding);
}

bool CXmlDocument::LoadFromMemory(const void* bytes, size_t size, int encoding)
{
    Release();
    const unsigned char* b = static_cast<const unsigned char*>(bytes);
    if (!b)
        size = 0;
    std::string text;
    if (encoding == EncodingUtf8) {
        // A UTF-8 byte-order mark has no character in the code page; it would turn into "?" in front of the
        // first element and make a valid file unreadable.
        if (size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
            b += 3;
            size -= 3;
        }
        text = os::Utf8ToAnsi(reinterpret_cast<const char*>(b), size);
    } else if (encoding == EncodingUtf16) {
        const bool little = size >= 2 && b[0] == 0xFF && b[1] == 0xFE;
        const bool big = size >= 2 && b[0] == 0xFE && b[1] == 0xFF;
        if (!little && !big) {
            m_errorLocation[0] = '\0';
            CopyText(m_errorMessage, sizeof m_errorMessage, "Could not read file");
            return false;
        }
        std::vector<uint16_t> units(size / 2 - 1);
        for (size_t i = 0; i < units.size(); ++i) {
            const unsigned char lo = b[2 + 2 * i], hi = b[3 + 2 * i];
            units[i] = little ? (uint16_t)(lo | (hi << 8)) : (uint16_t)((lo << 8) | hi);
        }
        text = os::Utf16ToAnsi(units.data(), units.size());
    } else {
        text.assign(reinterpret_cast<const char*>(b), size);
    }
    m_text.assign(text.begin(), text.end());
    m_text.push_back('\0');
    m_length = text.size();
    if (!Parse()) {
        Release();
        return false;
    }
    return true;
}

bool CXmlDocument::Parse()
{
    m_count = 0;
    ReserveElement();  // record 0: "none"
    m_errorMessage[0] = '\0';
    m_errorLocation[0] = '\0';
    return ParseElements();
}

uint32_t CXmlDocument::ReserveElement()
{
    if (m_count >= m_elements.size()) {
        const size_t capacity = m_elements.size();
        m_elements.resize(capacity + capacity / 2 + 500);
    }
    m_elements[m_count] = tagXmlElement{0, 0, 0, 0, 0};
    return m_count++;
}

bool CXmlDocument::SetParseError(const char* message, size_t location)
{
    CopyText(m_errorMessage, sizeof m_errorMessage, message);
    m_errorLocation[0] = '\0';
    if (location < m_length) {
        size_t n = 0;
        while (n < sizeof m_errorLocation - 1 && location + n < m_length && m_text[location + n] != '\0')
            ++n;
        memcpy(m_errorLocation, &m_text[location], n);
        m_errorLocation[n] = '\0';
    }
    return false;
}

bool CXmlDocument::At(size_t pos, const char* token) const
{
    const size_t n = strlen(token);
    return pos <= m_length && m_length - pos >= n && memcmp(&m_text[pos], token, n) == 0;
}

void CXmlDocument::SkipWhitespace(size_t& pos) const
{
    while (pos < m_length && (unsigned char)m_text[pos] >= 1 && (unsigned char)m_text[pos] <= 32)
        ++pos;
}

void CXmlDocument::SkipIdentifier(size_t& pos) const
{
    while (pos < m_length) {
        const unsigned char c = (unsigned char)m_text[pos];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':') {
            ++pos;
        } else if (IsLeadByte(c) && pos + 1 < m_length && IsTrailByte((unsigned char)m_text[pos + 1])) {
            pos += 2;  // a double-byte character counts as a letter
        } else {
            break;
        }
    }
}

void CXmlDocument::ParseEntity(size_t& pos, size_t& dest)
{
    static const struct {
        const char* name;
        char value;
    } kEntities[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    for (const auto& entity : kEntities) {
        if (At(pos + 1, entity.name)) {
            m_text[dest++] = entity.value;
            pos += 1 + strlen(entity.name);
            return;
        }
    }
    m_text[dest++] = '&';  // not an entity: the text after it is read normally
    ++pos;
}

void CXmlDocument::ParseData(size_t& pos, size_t& dest, char terminator)
{
    while (pos < m_length && m_text[pos] != terminator) {
        const unsigned char c = (unsigned char)m_text[pos];
        if (c == '&') {
            ParseEntity(pos, dest);
        } else if (c == ' ') {
            m_text[dest++] = m_text[pos++];
            if (!m_preserveWhitespace)
                SkipWhitespace(pos);
        } else if (IsLeadByte(c) && pos + 1 < m_length && IsTrailByte((unsigned char)m_text[pos + 1])) {
            m_text[dest++] = m_text[pos++];
            m_text[dest++] = m_text[pos++];
        } else {
            m_text[dest++] = m_text[pos++];
        }
    }
    // Decoding left a gap behind the text; blanks keep the attribute mapper stepping over it.
    for (size_t i = dest; i < pos; ++i)
        m_text[i] = ' ';
}

bool CXmlDocument::ParseAttributes(size_t& pos)
{
    if (At(pos, ">"))
        return true;
    if (!At(pos, "/")) {
        m_text[pos] = '\0';  // ends the element name
        ++pos;
    }
    SkipWhitespace(pos);
    while (!AtEnd(pos) && m_text[pos] != '>' && m_text[pos] != '/') {
        SkipIdentifier(pos);
        const size_t nameEnd = pos;
        SkipWhitespace(pos);
        if (!At(pos, "="))
            return SetParseError("Error while parsing attributes", pos);
        m_text[pos++] = ' ';
        m_text[nameEnd] = '\0';
        SkipWhitespace(pos);
        if (!At(pos, "\""))
            return SetParseError("Expected attribute value", pos);
        ++pos;
        size_t dest = pos;
        ParseData(pos, dest, '"');
        if (AtEnd(pos))
            return SetParseError("Error while parsing attribute string", pos);
        m_text[dest] = '\0';
        m_text[pos++] = '\0';  // the closing quote
        SkipWhitespace(pos);
    }
    return true;
}

// The element grammar, read without recursion so that deep nesting cannot exhaust the stack. Each frame
// stands for one level of elements: `parent` is the element whose children it reads (0 at the top level),
// `previous` the last element read at this level, and the name span is the parent's, checked against its
// end tag when the level is done.
bool CXmlDocument::ParseElements()
{
    struct Frame {
        uint32_t parent;
        uint32_t previous;
        size_t nameStart;
        size_t nameEnd;
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{0, 0, 0, 0});
    size_t pos = 0;
    SkipWhitespace(pos);

    // Back in an element after its children: its end tag, when there is one, must name it.
    auto closeElement = [&](size_t nameStart, size_t nameEnd) {
        if (At(pos, "</")) {
            m_text[pos] = '\0';  // ends the element's data
            pos += 2;
            SkipWhitespace(pos);
            const size_t length = nameEnd - nameStart;
            if (m_length - pos < length || memcmp(&m_text[pos], &m_text[nameStart], length) != 0)
                return SetParseError("Unmatched closing tag", pos);
            pos += length;
            SkipWhitespace(pos);
            if (!At(pos, ">"))
                return SetParseError("Unmatched closing tag", pos);
            ++pos;
        }
        m_text[nameEnd] = '\0';
        SkipWhitespace(pos);
        return true;
    };

    for (;;) {
        bool levelDone = false;
        {
            Frame& frame = stack.back();
            if (AtEnd(pos) && frame.parent <= 1) {
                levelDone = true;  // the root's end tag may be missing
            } else {
                SkipWhitespace(pos);
                if (!At(pos, "<"))
                    return SetParseError("Expected start tag", pos);
                if (At(pos, "</"))
                    levelDone = true;
            }
            if (!levelDone) {
                m_text[pos++] = '\0';
                SkipWhitespace(pos);
                if (At(pos, "!") || At(pos, "?")) {  // comment or processing instruction
                    const char* close = m_text[pos] == '!' ? "->" : "?>";
                    while (!AtEnd(pos) && !At(pos, close))
                        ++pos;
                    if (!AtEnd(pos))
                        pos += 2;
                    SkipWhitespace(pos);
                    continue;
                }
                const uint32_t element = ReserveElement();
                m_elements[element].name = (uint32_t)pos;
                m_elements[element].parent = frame.parent;
                if (frame.previous)
                    m_elements[frame.previous].sibling = element;
                else if (frame.parent)
                    m_elements[frame.parent].child = element;
                frame.previous = element;

                const size_t nameStart = pos;
                SkipIdentifier(pos);
                const size_t nameEnd = pos;
                if (AtEnd(pos))
                    return SetParseError("Error parsing element name", pos);
                if (!ParseAttributes(pos))
                    return false;
                SkipWhitespace(pos);
                if (At(pos, "/>")) {
                    m_elements[element].data = (uint32_t)pos;
                    m_text[pos] = '\0';
                    pos += 2;
                    m_text[nameEnd] = '\0';
                    SkipWhitespace(pos);
                    continue;
                }
                if (!At(pos, ">"))
                    return SetParseError("Expected start-tag closing", pos);
                ++pos;
                // The name ends here already, so that it reads right also when no end tag follows.
                m_text[nameEnd] = '\0';
                m_elements[element].data = (uint32_t)pos;
                size_t dest = pos;
                ParseData(pos, dest, '<');
                if (dest < pos)
                    m_text[dest] = '\0';  // decoded data ends before the gap that decoding left
                if (AtEnd(pos) && frame.parent <= 1) {
                    levelDone = true;
                } else {
                    if (!At(pos, "<"))
                        return SetParseError("Expected end-tag start", pos);
                    if (!At(pos, "</")) {
                        stack.push_back(Frame{element, 0, nameStart, nameEnd});  // its children
                        SkipWhitespace(pos);
                        continue;
                    }
                    if (!closeElement(nameStart, nameEnd))
                        return false;
                    continue;
                }
            }
        }
        const Frame done = stack.back();
        stack.pop_back();
        if (stack.empty())
            return true;
        if (!closeElement(done.nameStart, done.nameEnd))
            return false;
    }
}
