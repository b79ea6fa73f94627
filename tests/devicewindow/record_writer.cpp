// The device window's record writers run on prepared inputs, for check_records.py (natively and under
// Wine): "txt", "csv", "xls" or "wide", then the folder holding Main.txt, rows.txt and alarms.txt. The writer
// works in FOLDER/run, so its records go to FOLDER/RecordDataFile, as the program's go beside its folder.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <direct.h>
// The Microsoft runtime declares this call with a leading underscore; the define lets main use one
// name on both platforms.
#define chdir _chdir
#else
#include <unistd.h>
#endif

#include "os/messagesink.h"
#include "pelloran/devicewindow/cellinfoexport.h"
#include "pelloran/devicewindow/recordclock.h"
#include "pelloran/devicewindow/recordfailures.h"
#include "pelloran/devicewindow/recordstate.h"
#include "pelloran/devicewindow/textrecordwriter.h"
#include "pelloran/devicewindow/xlsrecordwriter.h"
#include "pelloran/engine/channelmanager.h"

namespace {

// Replaces the real time so that the records come out the same on each run. Since each request
// moves the clock on, the stamps also depend on how often a writer asks for the time.
class StepClock : public CRecordClock {
public:
    time_t Now() override { return m_now++; }

private:
    time_t m_now = 1715941230;  // 2024-05-17, a second later each time it is asked
};

struct Row {
    int fresh;
    std::vector<std::string> cells;  // decimal numbers, or hex bytes for STR and PCHAR
};

// Words are split at white space: the first is the fresh flag, the rest are cells in signal order.
// A file that cannot be opened gives an empty list.
std::vector<Row> ReadRows(const std::string& path)
{
    std::vector<Row> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Row row;
        words >> row.fresh;
        std::string cell;
        while (words >> cell)
            row.cells.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

DeviceAlarmList ReadAlarms(const std::string& path)
{
    DeviceAlarmList alarms;
    std::ifstream in(path);
    std::string name, source;
    // save is read as a number and narrowed later, because extracting straight into a uint8_t
    // would take a single character: "1" would become 49.
    unsigned mask, save;
    while (in >> name >> source >> mask >> save) {
        DeviceAlarmItem item;
        item.Name = name;
        item.Signal = source;
        item.Value = mask;
        item.SaveFlag = (uint8_t)save;
        alarms.Items.push_back(item);
    }
    // One group spans all the alarms, with both ends included: three items give First 0 and Last
    // 2.
    DeviceAlarmGroup group;
    group.First = 0;
    group.Last = (uint8_t)(alarms.Items.size() - 1);
    alarms.Groups.push_back(group);
    return alarms;
}

// Cell i belongs to signal i. Surplus cells are ignored, and signals without a cell keep the value
// of the row before.
void SetRow(CChannelManager& engine, const Row& row)
{
    for (size_t i = 0; i < row.cells.size() && i < engine.signalCount; ++i) {
        SignalRecord& s = engine.signals[i];
        // For these two types value is an offset into dataArea, so it must stay unchanged and the
        // bytes go to where it points. "4142" puts 0x41 at value and 0x42 at value + 1; an odd
        // last digit is dropped, and writing stops at dataSize.
        if (s.dataType == DATATYPE_STR || s.dataType == DATATYPE_PCHAR) {
            const std::string& hex = row.cells[i];
            for (size_t b = 0; b * 2 + 1 < hex.size() && s.value + b < engine.dataSize; ++b)
                engine.dataArea[s.value + b] = (uint8_t)std::stoul(hex.substr(b * 2, 2), nullptr, 16);
        } else {
            s.value = (uint32_t)std::stoull(row.cells[i]);
        }
    }
}

// Returns the exit code, so that main can report and leave in one statement.
int Fail(const char* what)
{
    fprintf(stderr, "record_writer: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: record_writer txt|csv|xls|wide FOLDER");
    const std::string mode = argv[1];
    const std::string folder = argv[2];
    os::RecordingSink messages;
    // From here on "../" means FOLDER. The rows and alarms are still opened through folder after
    // this change, so FOLDER must be given as an absolute path.
    if (chdir((folder + "/run").c_str()) != 0)
        return Fail("no run folder");

    std::string config = "../Main.txt";
    if (mode == "cellinfo") {
        // The 48 sampled and reported cell voltages under their Chinese names (the English ones stay 0).
        std::string text = ";CH,cells,18FF00XX,1,1800F4XX,RECV,1000,G,L,0,0,12,ENABLE,\r\n";
        // The order matters: the sampled cells become signals 0 to 47 and the reported ones 48 to
        // 95, which the values computed in the export branch below rely on.
        for (int i = 1; i <= 48; ++i)
            text += "@采样单体" + std::to_string(i) + ",mV,     ,16,UINT16,1,0,0,TRUE,,\r\n";
        for (int i = 1; i <= 48; ++i)
            text += "@上报电压" + std::to_string(i) + ",mV,     ,16,UINT16,1,0,0,TRUE,,\r\n";
        text += "@end\r\n";
        config = "../Cells.txt";
        // Binary mode keeps the \r\n of the text as it is; text mode on Windows would write
        // \r\r\n.
        FILE* f = fopen(config.c_str(), "wb");
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    if (mode == "wide") {
        // 300 signals of save flag 1, then two of save flag 2.
        std::string text = ";CH,wide,18FF00XX,1,1800F4XX,RECV,1000,G,L,0,0,12,ENABLE,\r\n";
        for (int i = 0; i < 300; ++i)
            text += "@s" + std::to_string(i) + ",,     ,16,UINT16,1,0,0,TRUE,,\r\n";
        text += "@t0,,     ,16,UINT16,1,0,0,TRUE,,\r\n@t1,,     ,16,UINT16,1,0,0,TRUE,,\r\n@end\r\n";
        config = "../Wide.txt";
        FILE* f = fopen(config.c_str(), "wb");
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    CChannelManager engine;
    engine.Init(config.c_str(), "", 1);
    if (engine.signalCount == 0)
        return Fail("the configuration gave no signals");

    DeviceAlarmList alarms = ReadAlarms(folder + "/alarms.txt");
    StepClock clock;
    CRecordFailures failures;
    RecordRowSource source;
    source.Engine = &engine;
    source.Alarms = &alarms;
    source.Address = 0x2A;

    if (mode == "txt" || mode == "csv") {
        CTextRecordWriter writer(mode == "txt" ? '\t' : ',');
        CRecordState state;
        // A new state makes this first call write only the header. Without it, the first row of
        // rows.txt would be used up by the header and be absent from the records.
        writer.WriteRow(state, source, clock, failures);  // the header
        for (const Row& row : ReadRows(folder + "/rows.txt")) {
            SetRow(engine, row);
            source.FreshData = (uint32_t)row.fresh;
            writer.WriteRow(state, source, clock, failures);
        }
    } else if (mode == "xls") {
        static const uint16_t kFlags[] = {1, 3, 1, 11, 3, 1, 1, 3, 1, 1, 10, 3};
        // Flags are replaced by signal index, up to the shorter of the table and the signal list;
        // later signals keep the flag the configuration gave them.
        for (uint32_t i = 0; i < engine.signalCount && i < sizeof kFlags / sizeof kFlags[0]; ++i)
            engine.signals[i].saveFlag = kFlags[i];
        CXlsRecordWriter writer;
        for (const Row& row : ReadRows(folder + "/rows.txt")) {
            SetRow(engine, row);
            writer.WriteRow(writer.RowCounter() % 10 == 0, source, clock, failures);
        }
        writer.Finish(failures);
    } else if (mode == "wide") {
        for (uint32_t i = 0; i < engine.signalCount; ++i) {
            // Each value tells which signal it came from: s0 to s299 hold 0 to 299, t0 holds 1000
            // and t1 1001, so a misplaced column shows.
            engine.signals[i].value = i < 300 ? i : 1000 + (i - 300);
            engine.signals[i].saveFlag = i < 300 ? 1 : 2;
        }
        CXlsRecordWriter writer;
        writer.WriteRow(true, source, clock, failures);
        writer.Finish(failures);
    } else if (mode == "cellinfo") {
        // 129 samples: sample j has cell i at 3000 + j * 100 + i (sampled) and 4000 + ... (reported).
        CCellInfoExport cells;
        if (!cells.Create(clock, failures))
            return Fail("no cell-information workbook");
        for (int j = 1; j <= 129; ++j) {
            // i counts from 0, hence the + 1 for the cell number. In sample 1, signal 0 gets 3000
            // + 100 + 0 + 1 = 3101, and signal 48, the first reported cell, gets 3952 + 100 + 48 +
            // 1 = 4101.
            for (uint32_t i = 0; i < engine.signalCount; ++i)
                engine.signals[i].value = (uint32_t)((i < 48 ? 3000 : 4000 - 48) + j * 100 + i + 1);
            cells.AddSample(&engine, false, failures);
        }
        cells.Finish(failures);
    } else {
        return Fail("unknown mode");
    }
    // Failures are printed without changing the exit code; just the messages below turn it into 1,
    // so a caller has to look at stderr as well.
    for (const std::string& text : failures.Take())
        fprintf(stderr, "failure: %s\n", text.c_str());
    for (const auto& m : messages.Messages())
        fprintf(stderr, "message: %s\n", m.text.c_str());
    return messages.Messages().empty() ? 0 : 1;
}
