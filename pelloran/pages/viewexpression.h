#pragma once
// The expressions of the main and display pages' items: signal names joined by the operators
// "+-*/%&|", applied strictly from left to right. An operator in the first position is skipped (a leading
// minus is no sign). Window-free.
#include <string>
#include <vector>

class CViewExpression {
public:
    enum { kMaxOperators = 19, kMaxOperandChars = 49 };

    // The operand names and the operators between them (operands = operators + 1).
    static void Split(const char* text, std::vector<std::string>* operands, std::string* operators);

    // The running value over the operands' values: "/" by 0 and "%" by less than 1 leave it, "&" and "|"
    // by 0 or less leave it; "&", "|" and "%" work on the values truncated to unsigned 32 bits.
    static double Evaluate(const std::vector<double>& values, const std::string& operators);

    // "%d" of the value truncated toward zero, or "%.3f" when its fraction is 0.001 or more either way.
    static std::string Format(double value);
};
