#pragma once
// Splits a GBK text at each occurrence of a delimiter.
#include <string>
#include <vector>

// The pieces of `text` between occurrences of `delimiter`, in order, as if the text were followed by one
// more delimiter: adjacent delimiters give an empty piece, a trailing delimiter an empty last piece, a text
// without it (or an empty delimiter) the text itself. The delimiter may be several characters long; it is
// matched only at character boundaries, so the second byte of a two-byte GBK character (which may be a
// backslash) never splits the text.
std::vector<std::string> SplitString(const std::string& text, const std::string& delimiter);
