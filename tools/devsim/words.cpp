/*
 * Cuts a scenario line into words and converts single words to numbers. Number hands words with a
 * 0x or 0b prefix to Unsigned, while Duration and Percent strip their suffix and give the rest to
 * Number, so a change to what Number accepts reaches them too. The converters report failure only
 * by returning false; Split also gives a message.
 */
#include "tools/devsim/words.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace words {

bool Split(const std::string& line, std::vector<std::string>* out, std::string* error)
{
    out->clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            i++;
            continue;
        }
        // This is tested only where a word starts: `a #b` is cut after a, but `a#b` stays one
        // word.
        if (c == '#')
            break;
        std::string word;
        if (c == '"') {
            // A quote opens a text only at the start of a word, and "" gives an empty word that is
            // kept.
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                *error = "a quoted text is not closed";
                return false;
            }
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n')
                word += line[i++];
        }
        out->push_back(word);
    }
    return true;
}

bool Unsigned(const std::string& word, unsigned long long* value)
{
    // strtoull accepts a sign itself and would turn "-1" into a huge value.
    if (word.empty() || word[0] == '-' || word[0] == '+')
        return false;
    int base = 10;
    const char* s = word.c_str();
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        s += 2;
    } else if (word.size() > 2 && word[0] == '0' && (word[1] == 'b' || word[1] == 'B')) {
        base = 2;
        s += 2;
    }
    char* end = nullptr;
    errno = 0;
    *value = strtoull(s, &end, base);
    // Refuses overflow, a word without digits and anything left over, such as "12x".
    return errno == 0 && end != s && *end == 0;
}

bool Number(const std::string& word, double* value)
{
    unsigned long long u;
    // strtod does not read 0b, so prefixed words go to Unsigned.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X' || word[1] == 'b' || word[1] == 'B')) {
        if (!Unsigned(word, &u))
            return false;
        *value = (double)u;
        return true;
    }
    if (word.empty())
        return false;
    char* end = nullptr;
    *value = strtod(word.c_str(), &end);
    // isfinite turns down "inf" and "nan", which strtod reads, and overflow such as 1e999.
    return end != word.c_str() && *end == 0 && std::isfinite(*value);
}

bool Duration(const std::string& word, double* seconds)
{
    struct Unit {
        const char* suffix;
        double scale;
    };
    // "ms" must stand before "s": otherwise "250ms" would match "s" and fail on the remaining
    // "250m".
    static const Unit kUnits[] = {{"ms", 0.001}, {"min", 60.0}, {"s", 1.0}};
    for (const Unit& u : kUnits) {
        size_t n = std::string(u.suffix).size();
        if (word.size() > n && word.compare(word.size() - n, n, u.suffix) == 0) {
            double v;
            if (!Number(word.substr(0, word.size() - n), &v) || v < 0)
                return false;
            *seconds = v * u.scale;
            return true;
        }
    }
    return false;
}

bool Percent(const std::string& word, double* fraction)
{
    double v;
    if (word.size() < 2 || word.back() != '%' || !Number(word.substr(0, word.size() - 1), &v) || v < 0 || v > 100)
        return false;
    *fraction = v / 100.0;
    return true;
}

// The quotes are not put back, so a word with blanks would be split if the result were read again.
// A start past the end gives an empty string.
std::string Join(const std::vector<std::string>& w, size_t from)
{
    std::string s;
    for (size_t i = from; i < w.size(); i++) {
        if (i > from)
            s += ' ';
        s += w[i];
    }
    return s;
}

}  // namespace words
