#pragma once
// CEparaSend: one EPARA parameter send of a layout-2 or layout-4 module, and its completion check. Both
// pages send the same way: the module's reported parameters (channel "EPARA参数状态_%X") are copied into
// its control frame ("EPARA参数控制_%X"), the 14 typed parameters are written over them, the control and
// status channels and the command frame ("下发控制使能开关_%X") are switched on and the command signal
// gets 0x38. The page's timer then compares the two frames position by position until all match or the
// 11th check fails; either way the send ends: the control channel off, the command signal 0 (layout 2
// also switches the command frame off). The status channel stays on.
//
// A send belongs to its module: the names are fixed at Start and used by every check and by the end,
// whatever module the page shows meanwhile. Stop ends a send early in the same way (the page's module
// change, a second click). The check counter belongs to the send and is 0 at each start.
//
// Layout 2 names signals by module number ("M13_C_2223", prefix "M13"), layout 4 by module address
// ("M8C_C_2223", prefix "M8C"); channels carry the address in both. Every call takes the engine's lock.
// GUI thread. Window-free.
#include <cstdint>
#include <string>

class CChannelManager;
struct SignalRecord;

enum { kEparaParameters = 14 };

class CEparaSend {
public:
    enum Layout { kLayout2, kLayout4 };
    enum Result { kWaiting, kConfirmed, kUnconfirmed };
    enum { kMaxChecks = 10 };  // the 11th check without a full match ends the send

    explicit CEparaSend(Layout layout) : m_layout(layout) {}

    // "2223", "2324", ... "35365": the parameters' name endings, in box order.
    static const char* Suffix(int p);

    // Checks the 14 box texts against the types of the module's control parameter signals (a signal the
    // control frame lacks takes any 32-bit value) and converts them. False with the refusal text in
    // `message` ("参数S_2223的值“12abc”无效，参数未下发！") at the first bad box; nothing is converted then.
    static bool ParseBoxes(CChannelManager* engine, unsigned address, const std::string& prefix,
                           const std::string texts[kEparaParameters], uint32_t values[kEparaParameters],
                           std::string* message);
    // One box text as a whole decimal number in the range of a signal type (DATATYPE_...; the UINT32
    // range also takes the negative form -2147483648 to -1 that the boxes show above 2147483647).
    static bool ParseValue(const std::string& text, uint32_t dataType, uint32_t* value);

    // Starts a send for the module at `address` (0x80...) whose signals begin with `prefix`.
    void Start(CChannelManager* engine, unsigned address, const std::string& prefix,
               const uint32_t values[kEparaParameters]);
    // One completion check (the page's timer while Pending): counts the matching positions; ends the send
    // on a full match (kConfirmed) or at the 11th check without one (kUnconfirmed).
    Result Check(CChannelManager* engine);
    // Ends a pending send as a check would (nothing when none is pending).
    void Stop(CChannelManager* engine);

    bool Pending() const { return m_pending; }
    unsigned Address() const { return m_address; }
    int Checks() const { return m_checks; }

    // The comparison of the check: how many signals of control channel record `control` equal their
    // partners at the same position of status channel record `status`; `positions` gets the control
    // channel's signal count. Only positions both channels have are paired.
    static int CountMatches(CChannelManager* engine, uint32_t control, uint32_t status, Layout layout,
                            int* positions);
    // Whether two signals hold equal values, by the control signal's type (see CountMatches).
    static bool Matches(CChannelManager* engine, const SignalRecord& control, const SignalRecord& status,
                        Layout layout);
    // The copy of the send: each numeric signal of the control channel takes its partner's value in its
    // type's width; text and byte-array signals are left.
    static void CopyStatus(CChannelManager* engine, uint32_t control, uint32_t status);

private:
    void End(CChannelManager* engine);
    std::string Name(const char* pattern) const;

    Layout m_layout;
    bool m_pending = false;
    int m_checks = 0;
    unsigned m_address = 0;
    std::string m_prefix;
};
