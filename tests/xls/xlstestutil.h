#pragma once
// Helpers of the workbook tests: temporary file names, hand-made BIFF streams and a walk over records.
#include <cstdint>
#include <string>
#include <vector>

namespace xlstest {

typedef std::vector<uint8_t> Bytes;

// A path in the temporary folder, unique to this process and call.
std::string TempPath(const char* tag);
void RemoveFile(const std::string& path);
Bytes ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const Bytes& bytes);

// Appends a record: code, data size, data.
void Put(Bytes& stream, uint16_t code, const Bytes& data);
Bytes U16(uint16_t v);
Bytes U32(uint32_t v);
Bytes Cat(std::initializer_list<Bytes> parts);
Bytes Bof(uint16_t type);
// Globals as the component writes them for `sheets` sheets named A, B, ...; BOF positions are patched
// by Finish.
struct StreamBuilder {
    Bytes stream;
    std::vector<size_t> boundAt;  // offset of each BOUNDSHEET's position field
    explicit StreamBuilder(int sheets, const std::vector<uint8_t>& sheetTypes = {});
    void BeginSheet(uint16_t type = 0x0010);  // patches the next BOUNDSHEET position, writes BOF
    void Record(uint16_t code, const Bytes& data) { Put(stream, code, data); }
    size_t sheetsBegun = 0;
};

// A compound file whose stream "Workbook" holds `stream` (written by StorageFile).
bool WriteWorkbookFile(const std::string& path, const Bytes& stream);
Bytes ReadWorkbookStream(const std::string& path);

struct Rec {
    size_t pos;
    uint16_t code;
    Bytes data;
};
std::vector<Rec> Records(const Bytes& stream, size_t from = 0, size_t to = size_t(-1));
std::vector<uint16_t> Codes(const std::vector<Rec>& recs);

// Records the assertion conditions reported while it lives.
class AssertionRecorder {
public:
    AssertionRecorder();
    ~AssertionRecorder();
    std::vector<std::string> conditions;
};

}  // namespace xlstest
