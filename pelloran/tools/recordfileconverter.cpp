/*
 * Turns a binary file of fixed-size records into Excel workbooks, with the columns described by a
 * text configuration. Convert loads the configuration, then either writes one workbook or cuts the
 * record file into temporary parts and writes one workbook for each. WriteRecordXlsFile reads the
 * records one by one and WriteRow fills their cells through ReadValue. The field list, record
 * size, byte order and time flag are members shared by these steps, so the two flags must be set
 * before Convert.
 */
#include "pelloran/tools/recordfileconverter.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <memory>

#include "pelloran/xls/xlsbook.h"
#include "pelloran/xls/xlsformattable.h"

namespace {

// Nine digits give at most 999999999, which fits a uint32_t, and ten characters plus the NUL fill
// RecordField::name.
enum { kLineSize = 256, kNumberChars = 9, kNameChars = 10 };

bool Begins(const char* line, const char* key)
{
    return strncmp(line, key, strlen(key)) == 0;
}

// Leaves the file at its start, where the callers begin to read. A failed ftell counts as an empty
// file.
long FileLength(FILE* file)
{
    fseek(file, 0, SEEK_END);
    long length = ftell(file);
    fseek(file, 0, SEEK_SET);
    return length < 0 ? 0 : length;
}

// The bytes 12 34 (hex) give 0x1234 as big-endian and 0x3412 as little-endian.
uint32_t ReadBytes(const uint8_t* p, int width, bool bigEndian)
{
    uint32_t v = 0;
    for (int i = 0; i < width; ++i)
        v |= uint32_t(p[i]) << (8 * (bigEndian ? width - 1 - i : i));
    return v;
}

// Width 0 marks an unknown type, which ReadValue rejects.
int TypeWidth(uint8_t type)
{
    switch (type) {
    case 1: case 2: return 1;
    case 3: case 4: return 2;
    case 5: case 6: return 4;
    default: return 0;
    }
}

}  // namespace

void SwapU32(uint32_t* value)
{
    if (value)
        *value = (*value >> 24) | ((*value >> 8) & 0xFF00) | ((*value << 8) & 0xFF0000) | (*value << 24);
}

// The signed and unsigned forms of one integer type may share storage, so the bytes are swapped in
// place.
void SwapI32(int32_t* value)
{
    if (value)
        SwapU32(reinterpret_cast<uint32_t*>(value));
}

void SwapU16(uint16_t* value)
{
    if (value)
        *value = uint16_t((*value >> 8) | (*value << 8));
}

void SwapI16(int16_t* value)
{
    if (value)
        SwapU16(reinterpret_cast<uint16_t*>(value));
}

// Reads the leading digits and then moves past the next comma, whatever stands between: "12ab,7"
// gives 12 and leaves the cursor at 7. A field without a leading digit gives 0. With no comma left
// the cursor stops at the NUL, so further calls also give 0.
uint32_t CRecordFileConverter::ParseNumberField(const char*& cursor)
{
    uint32_t value = 0;
    const char* p = cursor;
    for (int i = 0; i < kNumberChars && isdigit((unsigned char)p[i]); ++i)
        value = value * 10 + uint32_t(p[i] - '0');
    const char* comma = strchr(cursor, ',');
    cursor = comma ? comma + 1 : cursor + strlen(cursor);
    return value;
}

void CRecordFileConverter::ParseNameField(const char*& cursor, char* name)
{
    const char* comma = strchr(cursor, ',');
    size_t length = comma ? size_t(comma - cursor) : strlen(cursor);
    size_t copy = length < kNameChars ? length : kNameChars;
    memcpy(name, cursor, copy);
    name[copy] = 0;
    cursor = comma ? comma + 1 : cursor + length;
}

// The order of the calls is the order in the line, as each one moves the cursor. "4,0,3,10,Volt,"
// means a u16 at byte 4, divided by 10 and headed Volt.
bool CRecordFileConverter::ParseRecordFieldLine(const char* text, RecordField& field)
{
    const char* cursor = text;
    field.byteOffset = ParseNumberField(cursor);
    field.second = uint8_t(ParseNumberField(cursor));
    field.type = uint8_t(ParseNumberField(cursor));
    field.divisor = ParseNumberField(cursor);
    ParseNameField(cursor, field.name);
    return true;
}

bool CRecordFileConverter::LoadRecordParseConfig(const char* path)
{
    // Fields are appended, so a second load is refused until FreeRecordFieldList has emptied the
    // list.
    if (!path || m_loaded)
        return false;
    FILE* file = fopen(path, "rb");
    if (!file) {
        printf("can not open the config file");
        return false;
    }
    char line[kLineSize];
    int depth = 0;
    bool inSection = false;
    while (fgets(line, sizeof line, file)) {
        // Tested ahead of the skip below, so blocks nested inside a skipped one are counted too
        // and each needs its own #endif.
        if (Begins(line, "#if 0")) {
            ++depth;
        } else if (Begins(line, "#endif")) {
            if (depth > 0)
                --depth;
        } else if (Begins(line, "//") || depth > 0) {
            continue;
        } else if (Begins(line, "@start")) {
            // This and "@end" come before the plain '@' case, which would take them for field
            // lines.
            inSection = true;
        } else if (Begins(line, "@end")) {
            inSection = false;
        } else if (inSection && line[0] == '~') {
            const char* cursor = line + 1;
            // Replaces the default size that Convert set.
            m_recordSize = ParseNumberField(cursor);
        } else if (inSection && line[0] == '@') {
            RecordField field = {};
            ParseRecordFieldLine(line + 1, field);
            m_fields.push_back(field);
        }
    }
    fclose(file);
    m_loaded = true;
    return true;
}

void CRecordFileConverter::FreeRecordFieldList()
{
    m_fields.clear();
    m_loaded = false;
}

// Part 3 of "out.XLS" is "out_03.XLS", and of "out" it is "out_03": the ending is compared in
// lower case but kept as written.
std::string CRecordFileConverter::PartWorkbookPath(const std::string& workbookPath, int part)
{
    char suffix[16];
    snprintf(suffix, sizeof suffix, "_%02d", part);
    size_t n = workbookPath.size();
    if (n >= 4) {
        std::string ending = workbookPath.substr(n - 4);
        for (char& c : ending)
            c = char(tolower((unsigned char)c));
        if (ending == ".xls")
            return workbookPath.substr(0, n - 4) + suffix + workbookPath.substr(n - 4);
    }
    return workbookPath + suffix;
}

bool CRecordFileConverter::Convert(const char* workbookPath, const char* recordPath, const char* configPath)
{
    // Clears the loaded mark, without which the load below would refuse, and keeps an earlier
    // configuration's size from carrying over.
    FreeRecordFieldList();
    m_recordSize = kDefaultRecordSize;
    printf(m_bigEndian ? "\nBigEndian\n" : "\nLittleEndian!\n");
    if (!LoadRecordParseConfig(configPath))
        return false;
    FILE* records = fopen(recordPath, "rb");
    if (!records) {
        FreeRecordFieldList();
        return false;
    }
    const long length = FileLength(records);
    printf("\nsrcfilelen = %d\n", (int)length);
    const uint64_t partBytes = uint64_t(m_recordSize) * kRowsPerSheet * kSheetsPerBook;
    // Rounded up: with parts of 100 bytes, 250 bytes need (250 + 99) / 100 = 3. A record size of 0
    // gives 0 parts and takes the single-workbook path.
    const uint64_t parts = partBytes ? (uint64_t(length) + partBytes - 1) / partBytes : 0;
    printf("file num = %d\n", (int)parts);
    bool ok = true;
    if (parts < 2) {
        fclose(records);
        ok = WriteRecordXlsFile(recordPath, workbookPath);
    } else {
        // A block is one sheet's worth of whole records, so no record is split between two parts.
        const size_t blockBytes = size_t(m_recordSize) * kRowsPerSheet;
        std::unique_ptr<uint8_t[]> block(new uint8_t[blockBytes]);
        for (uint64_t part = 0; part < parts; ++part) {
            char partPath[1024];
            snprintf(partPath, sizeof partPath, "%s_%02d", recordPath, (int)part);
            remove(partPath);
            FILE* out = fopen(partPath, "wb");
            if (!out) {
                ok = false;
                break;
            }
            for (int b = 0; b < kSheetsPerBook; ++b) {
                size_t got = fread(block.get(), 1, blockBytes, records);
                if (got)
                    fwrite(block.get(), 1, got, out);
                if (got < blockBytes)
                    break;
            }
            // Closing writes out what is still buffered, so it must come before the part is opened
            // again for reading, and its result counts.
            const bool written = fclose(out) == 0;
            // The conversion stands first in the condition, so later parts are still written after
            // one has failed, while ok keeps the failure.
            ok = WriteRecordXlsFile(partPath, PartWorkbookPath(workbookPath, int(part)).c_str()) && written && ok;
            remove(partPath);
        }
        fclose(records);
    }
    FreeRecordFieldList();
    return ok;
}

bool CRecordFileConverter::ReadValue(const RecordField& field, const uint8_t* record, int64_t& raw) const
{
    const int width = TypeWidth(field.type);
    // The value must end inside the record: a 4-byte value at offset 10 needs a size of at least
    // 14. The 64-bit sum cannot wrap for large offsets.
    if (width == 0 || uint64_t(field.byteOffset) + width > m_recordSize)
        return false;
    const uint32_t v = ReadBytes(record + field.byteOffset, width, m_bigEndian);
    // The casts set the sign: the byte 0xFF is 255 as type 1 and -1 as type 2.
    switch (field.type) {
    case 1: raw = uint8_t(v); break;
    case 2: raw = int8_t(uint8_t(v)); break;
    case 3: raw = uint16_t(v); break;
    case 4: raw = int16_t(uint16_t(v)); break;
    case 5: raw = v; break;
    default: raw = int32_t(v); break;
    }
    return true;
}

void CRecordFileConverter::WriteRow(Xls::XlsSheet& sheet, int row, const uint8_t* record)
{
    sheet.CellAt(row, 0)->Set(row);
    char when[64] = "";
    // A record shorter than its time leaves the time cell empty (nothing is read past the record).
    const bool timeFits = m_recordSize >= (m_timeFlag ? 4u : 3u);
    if (timeFits && m_timeFlag) {
        // Records come a second or so apart: the local date and minute are worked out once per minute.
        const uint32_t t = ReadBytes(record, 4, m_bigEndian);
        // For t = 125 the minute is 2, the text is made from second 120 and "05" is added below.
        // The separate valid flag covers the first record and makes a failed conversion run again.
        if (t / 60 != m_minute || !m_minuteValid) {
            time_t start = time_t(t / 60 * 60);
            struct tm* local = localtime(&start);
            m_minuteValid = local && strftime(m_minuteText, sizeof m_minuteText, "%Y-%m-%d %H:%M:", local);
            m_minute = t / 60;
        }
        if (m_minuteValid)
            snprintf(when, sizeof when, "%s%02u", m_minuteText, unsigned(t % 60));
    } else if (timeFits) {
        snprintf(when, sizeof when, "%02d:%02d:%02d", record[0], record[1], record[2]);
    }
    sheet.CellAt(row, 1)->Set(when);
    // Columns 0 and 1 hold the number and time, so field j goes to column j + 2. The heading loop
    // uses the same limit.
    for (size_t j = 0; j < m_fields.size() && j + 2 < kMaxColumns; ++j) {
        const RecordField& field = m_fields[j];
        int64_t raw;
        if (field.divisor == 0 || !ReadValue(field, record, raw))
            continue;
        Xls::XlsCell* cell = sheet.CellAt(row, int(j + 2));
        // A raw 125 with divisor 10 writes 12.5. Undivided u32 values also go in as double, since
        // 4000000000 does not fit an int.
        if (field.divisor != 1)
            cell->Set(double(raw) / field.divisor);
        else if (field.type == 5)
            cell->Set(double(raw));
        else
            cell->Set(int(raw));
    }
}

bool CRecordFileConverter::WriteRecordXlsFile(const char* recordPath, const char* workbookPath)
{
    FILE* records = fopen(recordPath, "rb");
    if (!records)
        return false;
    const long length = FileLength(records);
    const uint64_t sheetBytes = uint64_t(m_recordSize) * kRowsPerSheet;
    uint64_t sheets = sheetBytes ? (uint64_t(length) + sheetBytes - 1) / sheetBytes : 0;
    if (sheets > kSheetsPerBook)
        sheets = kSheetsPerBook;
    remove(workbookPath);
    Xls::XlsBook book;
    book.CreateNew(int(sheets));
    {
        // The inner block ends the format table's life before the book is saved and closed.
        Xls::XlsFormatTable formats(book);
        std::vector<uint8_t> record(m_recordSize ? m_recordSize : 1);
        bool more = m_recordSize > 0;
        for (int s = 0; s < int(sheets) && more; ++s) {
            Xls::XlsSheet* sheet = book.GetSheet(s);
            sheet->CellAt(0, 0)->Set("num");
            sheet->CellAt(0, 1)->Set("time");
            for (size_t j = 0; j < m_fields.size() && j + 2 < kMaxColumns; ++j)
                sheet->CellAt(0, int(j + 2))->Set(m_fields[j].name);
            // Row 0 holds the headings. The row number is also the record's "num", so counting
            // restarts at 1 on each sheet.
            for (int row = 1; row <= kRowsPerSheet; ++row) {
                // An incomplete record at the end is not written, and clearing more ends the sheet
                // loop too.
                if (fread(record.data(), 1, m_recordSize, records) != m_recordSize) {
                    more = false;
                    break;
                }
                WriteRow(*sheet, row, record.data());
            }
        }
    }
    fclose(records);
    const bool saved = book.SaveAs(workbookPath);
    book.Close();
    return saved;
}

// The arguments are workbook, record file and configuration, then optionally 'T' for a 4-byte time
// and 'B' for big-endian. The count is tested before each optional entry is read. Returns 0 on
// success, 1 otherwise.
int ConvertRecordFileToXls(int count, const char (*arguments)[100])
{
    if (!arguments || count < 3)
        return 1;
    CRecordFileConverter converter;
    converter.SetBigEndian(count >= 5 && arguments[4][0] == 'B');
    converter.SetTimeFlag(count >= 4 && arguments[3][0] == 'T');
    return converter.Convert(arguments[0], arguments[1], arguments[2]) ? 0 : 1;
}
