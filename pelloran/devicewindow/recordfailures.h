#pragma once
// CRecordFailures: the failures of one device window's record, alarm and warning files, told once. The
// first failure of a file after a success (or since the window opened) queues one message naming the file
// and the system's reason; later failures of that file stay quiet until it works again. Writers report
// here while they run; the window shows the queued messages after the writer has returned (a message box
// must not stop a writer half-way). Window-free; callers serialise it with the record lock.
#include <map>
#include <string>
#include <vector>

class CRecordFailures {
public:
    // `key` names the file a writer keeps (its name may change from try to try, e.g. a record file's
    // index), `what` the step in the system's words ("file open failed"), `path` the file; `error` is
    // the errno value of the failure (0: no system reason known).
    void Fail(const std::string& key, const std::string& what, const std::string& path, int error);
    void Succeed(const std::string& key);
    // The messages queued since the last call.
    std::vector<std::string> Take();
    bool Failing(const std::string& key) const;

    static std::string Reason(int error);

private:
    std::map<std::string, bool> m_failing;
    std::vector<std::string> m_queued;
};
