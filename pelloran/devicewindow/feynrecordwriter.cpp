/*
 * Turns save ticks into comma-separated files, writing at most one line per call of WriteRow. The
 * row counter in the record state drives it: at 0 no file has begun, the tick that opens one
 * writes just the header and sets it to 1, and later ticks add numbered rows. A lost link or a
 * full file hands the file over and puts the counter back to 0.
 */
#include "pelloran/devicewindow/feynrecordwriter.h"

#include <cerrno>
#include <cstdio>

#include "pelloran/common/debugtrace.h"
#include "pelloran/devicewindow/customstore.h"
#include "pelloran/devicewindow/recordfailures.h"
#include "pelloran/devicewindow/recordfolder.h"
#include "pelloran/engine/channelmanager.h"

namespace {

const char kFailureKey[] = "feynrecord";

bool WriteLine(FILE* f, const std::string& line)
{
    return fwrite(line.data(), 1, line.size(), f) == line.size() && fflush(f) == 0;
}

}  // namespace

bool CFeynRecordWriter::UsableCode(const std::string& code)
{
    if (code.empty())
        return false;
    // Explicit ranges keep the test independent of the locale. Dots, slashes and bytes above 127
    // fail it, so a code cannot lead out of the data folder.
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// With A7.csv and A7_2.csv present the result is A7_3.csv. The answer holds just for the moment,
// and the caller's open mode empties an existing file, so ask right before opening.
std::string CFeynRecordWriter::FreeName(const std::string& code)
{
    const std::string base = std::string(CRecordFolder::kData) + "/" + code;
    if (!CRecordFolder::Exists(base + ".csv"))
        return base + ".csv";
    for (unsigned n = 2;; ++n) {
        const std::string name = base + "_" + std::to_string(n) + ".csv";
        if (!CRecordFolder::Exists(name))
            return name;
    }
}

void CFeynRecordWriter::WriteRow(const CCustomStore& store, bool linked, const std::string& code,
                                 const RecordRowSource& source, CRecordFailures& failures)
{
    if (store.Count() == 0 || !source.Engine)
        return;
    CRecordState& st = m_state;
    if (st.rowCounter != 0 && !linked) {
        st.HandOver();  // the pack is gone
        st.rowCounter = 0;
        return;
    }
    // Header and rows 1 to 35999 make 36000 lines; this same call then goes on to open the next
    // file.
    if (st.rowCounter >= (uint32_t)kRowsPerFile) {
        st.HandOver();  // a whole file: the next free name goes on
        st.rowCounter = 0;
    }
    if (st.rowCounter == 0) {
        if (!linked || code.empty())
            return;
        if (!UsableCode(code)) {
            failures.Fail("feyncode", "bar code not usable as a file name", code, 0);
            return;
        }
        int folderError = 0;
        CRecordFolder::Ensure(CRecordFolder::kData, &folderError);
        st.name = FreeName(code);
        errno = 0;
        st.file = fopen(st.name.c_str(), "w+b");
        if (!st.file) {
            DebugTrace("Can not open file: %s\n", st.name.c_str());
            failures.Fail(kFailureKey, "Can not open file", st.name, errno ? errno : folderError);
            return;
        }
        failures.Succeed("feyncode");
        st.rowCounter = 1;
        std::string header;
        for (const CustomStoreItem& item : store.Items())
            header += std::string(item.title) + ",";
        header += "\r\n";
        if (WriteLine(st.file, header))
            failures.Succeed(kFailureKey);
        else
            failures.Fail(kFailureKey, "fwrite failed: write title.", st.name, errno ? errno : EIO);
        return;
    }
    std::string row = std::to_string(st.rowCounter) + ",";
    if (source.FreshData == 0 && !st.lastValues.empty()) {
        row += st.lastValues;
    } else {
        std::string part;
        {
            // Held while the cells are read, not during the disk write.
            os::LockHolder hold(source.Engine->lock);
            // Starts at 1 because the row number already fills the first configured column.
            for (size_t i = 1; i < store.Count(); ++i)
                part += store.Cell(*source.Engine, i) + ",";
        }
        st.lastValues = part + "\r\n";
        row += st.lastValues;
    }
    if (st.file && WriteLine(st.file, row))
        failures.Succeed(kFailureKey);
    else
        failures.Fail(kFailureKey, "fwrite failed: write recorddata.", st.name, errno ? errno : EIO);
    st.rowCounter++;
}
