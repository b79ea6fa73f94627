#pragma once
// The system's files are GBK; devsim's own messages, scenarios and logs are UTF-8.
#include <string>

namespace textcodec {

// GBK bytes as UTF-8 (bytes that are not GBK come out as '?').
std::string GbkToUtf8(const std::string& gbk);
// UTF-8 as GBK; false when the text is not valid UTF-8 or has characters GBK lacks.
bool Utf8ToGbk(const std::string& utf8, std::string* gbk);
bool IsValidUtf8(const std::string& text);

}  // namespace textcodec
