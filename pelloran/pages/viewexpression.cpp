/*
 * Splits an item's expression text into operand names and operators, then works out and formats
 * the result. Split gives one operand more than operators, and Evaluate pairs operator k with
 * value k + 1, so a caller must pass the values in the order of the names Split returned.
 */
#include "pelloran/pages/viewexpression.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "pelloran/common/textnumber.h"

namespace {

bool IsOperator(char c)
{
    return c && strchr("+-*/%&|", c) != nullptr;
}

}  // namespace

void CViewExpression::Split(const char* text, std::vector<std::string>* operands, std::string* operators)
{
    operands->assign(1, std::string());
    operators->clear();
    if (!text)
        return;
    for (size_t i = 0; text[i]; ++i) {
        if (!IsOperator(text[i])) {
            operands->back() += text[i];
        } else if (i > 0) {
            *operators += text[i];
            operands->emplace_back();
        }
    }
}

// There is no precedence: 2+3*4 runs as 5, then 20. An operator whose guard fails is skipped and
// the running value goes on, so 7/0+1 gives 8.
double CViewExpression::Evaluate(const std::vector<double>& values, const std::string& operators)
{
    if (values.empty())
        return 0.0;
    double running = values[0];
    for (size_t k = 0; k < operators.size() && k + 1 < values.size(); ++k) {
        double v = values[k + 1];
        switch (operators[k]) {
        case '+': running += v; break;
        case '-': running -= v; break;
        case '*': running *= v; break;
        case '/':
            if (v != 0.0)
                running /= v;
            break;
        case '&':
            if (v > 0)
                running = (double)(TruncatedBits(running) & TruncatedBits(v));
            break;
        case '|':
            if (v > 0)
                running = (double)(TruncatedBits(running) | TruncatedBits(v));
            break;
        case '%':
            if (std::trunc(v) >= 1.0 && TruncatedBits(v) != 0)  // 2^32 and its multiples cut to 0
                running = (double)(TruncatedBits(running) % TruncatedBits(v));
            break;
        default: break;
        }
    }
    return running;
}

std::string CViewExpression::Format(double value)
{
    char text[64];
    double integral;
    double fraction = std::modf(value, &integral);
    // A fraction below 0.001 is dropped: 2.0004 gives "2", 2.5 gives "2.500". The 9e18 bound keeps
    // the cast within long long; infinities, NaN and larger whole values print 0.
    if (std::isfinite(value) && std::fabs(fraction) >= 0.001)
        snprintf(text, sizeof text, "%.3f", value);
    else if (std::isfinite(value) && std::fabs(integral) < 9e18)
        snprintf(text, sizeof text, "%lld", (long long)integral);
    else
        snprintf(text, sizeof text, "%d", 0);
    return text;
}
