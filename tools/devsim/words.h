#pragma once
// Reading the words of a scenario line or command: numbers, durations and quoted texts.
#include <string>
#include <vector>

namespace words {

// Splits at blanks; "double quotes" keep blanks inside one word (the quotes are dropped); '#' outside
// quotes starts a comment. False with a message when a quote is not closed.
bool Split(const std::string& line, std::vector<std::string>* out, std::string* error);

// 12, -3.5, 0x1F, 0b1010.
bool Number(const std::string& word, double* value);
// An unsigned integer: 255, 0xFF, 0b11111111.
bool Unsigned(const std::string& word, unsigned long long* value);
// 250ms, 2s, 1.5s, 3min -> seconds. A unit is required.
bool Duration(const std::string& word, double* seconds);
// 10% -> 0.10.
bool Percent(const std::string& word, double* fraction);

// Joins words with single blanks, from index `from` on.
std::string Join(const std::vector<std::string>& w, size_t from = 0);

}  // namespace words
