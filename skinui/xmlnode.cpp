/*
 * Gives read access to the elements of a CXmlDocument, with a node being no more than the document
 * and an index into its element table. Moving through the tree follows the table's links, where
 * index 0 means none and yields an empty node. Attributes are not in the table: the first request
 * for one makes MapAttributes scan the start tag, and later requests use the stored offsets.
 * Returned strings point into the document's text, so they hold only until it is loaded again or
 * released.
 */
#include "skinui/xmlnode.h"

#include <cstring>

#include "skinui/xmldocument.h"

namespace {

const char kEmpty[] = "";

// Cuts the value to fit and still returns true: "hello" with max 4 gives "hel". A null buffer or
// max 0 copies nothing but also succeeds, so callers can use it to test for presence.
bool CopyValue(const char* value, char* buffer, size_t max)
{
    if (!buffer || max == 0)
        return true;
    size_t n = strlen(value);
    if (n > max - 1)
        n = max - 1;
    memcpy(buffer, value, n);
    buffer[n] = '\0';
    return true;
}

}  // namespace

const char* CXmlNode::GetName() const
{
    if (!m_owner)
        return nullptr;
    return m_owner->TextAt(m_owner->Element(m_element).name);
}

// The text runs up to the first child or the end tag, whichever comes first, because the parser
// writes a NUL there. For an element closed with "/>" it is empty.
const char* CXmlNode::GetValue() const
{
    if (!m_owner)
        return nullptr;
    return m_owner->TextAt(m_owner->Element(m_element).data);
}

CXmlNode CXmlNode::GetParent() const
{
    if (!m_owner || !m_owner->Element(m_element).parent)
        return CXmlNode();
    return CXmlNode(m_owner, m_owner->Element(m_element).parent);
}

CXmlNode CXmlNode::GetChild() const
{
    if (!m_owner || !m_owner->Element(m_element).child)
        return CXmlNode();
    return CXmlNode(m_owner, m_owner->Element(m_element).child);
}

CXmlNode CXmlNode::GetSibling() const
{
    if (!m_owner || !m_owner->Element(m_element).sibling)
        return CXmlNode();
    return CXmlNode(m_owner, m_owner->Element(m_element).sibling);
}

// Finds the first direct child of that exact name in document order; deeper descendants are not
// searched.
CXmlNode CXmlNode::GetChild(const char* name) const
{
    if (!m_owner || !name)
        return CXmlNode();
    for (uint32_t i = m_owner->Element(m_element).child; i; i = m_owner->Element(i).sibling) {
        if (strcmp(m_owner->TextAt(m_owner->Element(i).name), name) == 0)
            return CXmlNode(m_owner, i);
    }
    return CXmlNode();
}

bool CXmlNode::HasChildren() const
{
    return m_owner && m_owner->Element(m_element).child != 0;
}

bool CXmlNode::HasSiblings() const
{
    return m_owner && m_owner->Element(m_element).sibling != 0;
}

// Walks the start tag from behind the name to the data: names and values lie there NUL-terminated, with
// blanks and NULs (the "=", the quotes, the gaps that decoding left) between them.
void CXmlNode::MapAttributes()
{
    // Set before the scan, so that an element without attributes is not scanned again.
    m_mapped = true;
    m_attributeCount = 0;
    if (!m_owner)
        return;
    const tagXmlElement& element = m_owner->Element(m_element);
    const char* text = m_owner->TextAt(0);
    const size_t limit = element.data;
    size_t pos = element.name;
    if (pos >= limit)
        return;
    pos += strnlen(text + pos, limit - pos);
    while (m_attributeCount < kMaxAttributes) {
        // NULs count as gaps here too. The unsigned cast keeps the bytes of double-byte names,
        // which are above 127, from passing as blanks.
        while (pos < limit && (unsigned char)text[pos] <= 32)
            ++pos;
        if (pos >= limit)
            break;
        const size_t name = pos;
        pos += strnlen(text + pos, limit - pos) + 1;
        while (pos < limit && (unsigned char)text[pos] >= 1 && (unsigned char)text[pos] <= 32)
            ++pos;
        // Ends the scan at the tag's own ">", which is first taken for a name. In <a b="1"> the
        // name b is at offset 3 and the value at 6; the next round starts at ">" on 8, steps to
        // 10, beyond the limit of 9, and stops.
        if (pos >= limit || text[pos] != '"')
            break;
        ++pos;
        const size_t value = pos;
        pos += strnlen(text + pos, limit - pos) + 1;
        m_attributes[m_attributeCount].name = (uint32_t)name;
        m_attributes[m_attributeCount].value = (uint32_t)value;
        ++m_attributeCount;
    }
}

int CXmlNode::GetAttributeCount()
{
    if (!m_owner)
        return 0;
    if (!m_mapped)
        MapAttributes();
    return m_attributeCount;
}

const char* CXmlNode::GetAttributeName(int i)
{
    // GetAttributeCount also does the mapping and returns 0 for an empty node, so beyond this
    // check the owner and the offsets are valid.
    if (i < 0 || i >= GetAttributeCount())
        return kEmpty;
    return m_owner->TextAt(m_attributes[i].name);
}

const char* CXmlNode::GetAttributeValue(int i)
{
    if (i < 0 || i >= GetAttributeCount())
        return kEmpty;
    return m_owner->TextAt(m_attributes[i].value);
}

int CXmlNode::FindAttribute(const char* name)
{
    if (!name)
        return -1;
    const int count = GetAttributeCount();
    for (int i = 0; i < count; ++i) {
        // The comparison is case-sensitive, and of two attributes with the same name the first
        // wins.
        if (strcmp(m_owner->TextAt(m_attributes[i].name), name) == 0)
            return i;
    }
    return -1;
}

const char* CXmlNode::GetAttributeValue(const char* name)
{
    const int i = FindAttribute(name);
    // A missing attribute and an empty value look the same here; HasAttribute tells them apart.
    return i < 0 ? kEmpty : m_owner->TextAt(m_attributes[i].value);
}

bool CXmlNode::HasAttribute(const char* name)
{
    return FindAttribute(name) >= 0;
}

bool CXmlNode::GetAttributeValue(int i, char* buffer, size_t max)
{
    if (i < 0 || i >= GetAttributeCount())
        return false;
    return CopyValue(m_owner->TextAt(m_attributes[i].value), buffer, max);
}

bool CXmlNode::GetAttributeValue(const char* name, char* buffer, size_t max)
{
    const int i = FindAttribute(name);
    // False means the attribute is missing, and the buffer is then left untouched.
    if (i < 0)
        return false;
    return CopyValue(m_owner->TextAt(m_attributes[i].value), buffer, max);
}
