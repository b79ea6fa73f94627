#pragma once
// CXmlNode: one element of a CXmlDocument, a value object copied freely. A node without owner is invalid;
// every query on it gives the empty answer (null text, 0, false). Names and values point into the
// document's text and stay valid until the document is released, reloaded or destroyed. Attributes are
// mapped on the first attribute query; a tag's first 64 attributes are seen.
#include <cstddef>
#include <cstdint>

class CXmlDocument;

struct tagXmlAttribute {
    uint32_t name;
    uint32_t value;
};

class CXmlNode {
public:
    static const int kMaxAttributes = 64;

    CXmlNode() = default;
    CXmlNode(CXmlDocument* owner, uint32_t element) : m_element(element), m_owner(owner) {}

    bool IsValid() const { return m_owner != nullptr; }
    const char* GetName() const;
    const char* GetValue() const;  // the element's text before its first child

    CXmlNode GetParent() const;
    CXmlNode GetChild() const;
    CXmlNode GetSibling() const;
    CXmlNode GetChild(const char* name) const;  // first child of that name
    bool HasChildren() const;
    bool HasSiblings() const;

    int GetAttributeCount();
    bool HasAttributes() { return GetAttributeCount() > 0; }
    const char* GetAttributeName(int i);   // "" out of range
    const char* GetAttributeValue(int i);  // "" out of range
    const char* GetAttributeValue(const char* name);  // "" when absent
    bool HasAttribute(const char* name);
    // Copy at most max - 1 characters and a NUL; false when absent.
    bool GetAttributeValue(int i, char* buffer, size_t max);
    bool GetAttributeValue(const char* name, char* buffer, size_t max);

private:
    void MapAttributes();
    int FindAttribute(const char* name);

    uint32_t m_element = 0;
    int m_attributeCount = 0;
    bool m_mapped = false;
    tagXmlAttribute m_attributes[kMaxAttributes] = {};
    CXmlDocument* m_owner = nullptr;
};
