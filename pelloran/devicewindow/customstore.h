#pragma once
// CCustomStore: the columns of save mode 1 (FN2) from the system's "CustomStoreConfig.txt": per column a
// title, and a signal, a bit test on a signal, an arithmetic expression over signals or a constant text.
// Each bad line gets one message naming the file and the line (messages of the file itself as the system
// words them); after a refusal save mode 1 records nothing. Window-free.
#include <cstdint>
#include <string>
#include <vector>

class CChannelManager;

struct CustomStoreItem {
    char title[50];
    char signal[50];
    char expression[200];
    uint32_t mask;
    char defaultText[50];
};

class CCustomStore {
public:
    enum { kMaxOperators = 19, kOperandChars = 49 };

    // Loads the file (the window's set-up in save mode 1). Column count 0 after any refusal.
    void Load(const char* path, bool english);
    static uint16_t CountItems(const char* path, bool* opened = nullptr);

    uint16_t Count() const { return (uint16_t)m_items.size(); }
    const std::vector<CustomStoreItem>& Items() const { return m_items; }

    // The cell of item i (without its comma). The caller holds the engine's lock.
    std::string Cell(const CChannelManager& engine, size_t i) const;
    // An expression of signal names joined by "+-*/%&|", evaluated left to right without precedence.
    static double Evaluate(const CChannelManager& engine, const char* expression);
    // True when the expression has the form the evaluation takes: operand, then operator and operand in
    // turn, at most 19 operators, no operand of 50 characters or more.
    static bool WellFormed(const char* expression);

private:
    std::vector<CustomStoreItem> m_items;
};
