/*
 * Keeps a failing flag per key beside a queue of messages. Fail queues a text only when a key's
 * flag turns from false to true, Succeed arms the key again, and Take empties the queue without
 * touching the flags.
 */
#include "pelloran/devicewindow/recordfailures.h"

#include <cerrno>
#include <cstring>

void CRecordFailures::Fail(const std::string& key, const std::string& what, const std::string& path, int error)
{
    // A key seen for the first time is created as false here, so its first failure is told.
    bool& failing = m_failing[key];
    if (failing)
        return;
    failing = true;
    std::string text = what + "（" + path + "）";
    const std::string reason = Reason(error);
    if (!reason.empty())
        text += "：" + reason;
    m_queued.push_back(text);
}

void CRecordFailures::Succeed(const std::string& key)
{
    auto it = m_failing.find(key);
    if (it != m_failing.end())
        it->second = false;
}

std::vector<std::string> CRecordFailures::Take()
{
    std::vector<std::string> out;
    out.swap(m_queued);
    return out;
}

bool CRecordFailures::Failing(const std::string& key) const
{
    auto it = m_failing.find(key);
    return it != m_failing.end() && it->second;
}

std::string CRecordFailures::Reason(int error)
{
    if (error == 0)
        return std::string();
    const char* text = strerror(error);
    return text ? text : std::string();
}
