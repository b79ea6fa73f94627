// The window description reader on arbitrary bytes: the first byte picks the encoding (ANSI, UTF-8,
// UTF-16), the rest is the document. Every node, name, value and attribute is walked.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "skinui/xmlmanager.h"

namespace {

size_t Walk(CXmlNode node, int depth)
{
    size_t total = 0;
    for (; node.IsValid(); node = node.GetSibling()) {
        total += strlen(node.GetName()) + strlen(node.GetValue());
        const int count = node.GetAttributeCount();
        for (int i = 0; i < count; ++i) {
            total += strlen(node.GetAttributeName(i)) + strlen(node.GetAttributeValue(i));
            char buffer[8];
            node.GetAttributeValue(node.GetAttributeName(i), buffer, sizeof buffer);
        }
        total += node.HasAttribute("pos") + node.GetChild("Font").IsValid();
        if (depth < 64)
            total += Walk(node.GetChild(), depth + 1);
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    CXmlDocument doc;
    if (doc.LoadFromMemory(data + 1, size - 1, data[0] % 3)) {
        volatile size_t sink = Walk(doc.GetRoot(), 0);
        (void)sink;
    }
    char text[100];
    doc.GetLastErrorMessage(text, sizeof text);
    doc.GetLastErrorLocation(text, sizeof text);
    return 0;
}
