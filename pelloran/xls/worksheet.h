#pragma once
// One worksheet substream: BOF, INDEX, COLINFO records, DIMENSIONS, the cell table in row blocks of up
// to 32 rows (ROW records, cell records, DBCELL), WINDOW2, MERGEDCELLS, EOF. Also the RK number form.
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/xls/bof.h"
#include "pelloran/xls/refcount.h"
#include "pelloran/xls/xlsrecord.h"

namespace Xls {

// RK numbers: bit 0 = divided by 100, bit 1 = 30-bit integer in bits 2-31, else the top 30 bits of a double.
uint32_t RkFromInteger(int32_t v);  // meaningful for -2^29 <= v < 2^29
bool HasTwoDecimals(double d);      // false for values whose products do not fit 32 bits
uint32_t RkFromDouble(double d);
double RkToDouble(uint32_t rk);
bool IsRkInteger(int32_t v);
// True when d has an RK form that decodes to exactly d; `rk` receives it.
bool RkForReal(double d, uint32_t& rk);

class Worksheet {
public:
    class Index : public Record {
    public:
        Index();
        uint32_t Read(const uint8_t* data, size_t avail) override;
        uint32_t Write(uint8_t* data) override;
        uint32_t DataSize() override;
        uint32_t reserved, firstRow, lastRowPlusOne, defColWidthPosition;
        std::vector<uint32_t> positions;
    };

    class ColInfo : public Record {
    public:
        ColInfo();
        uint32_t Read(const uint8_t* data, size_t avail) override;
        uint32_t Write(uint8_t* data) override;
        uint16_t firstColumn, lastColumn, width, xfIndex, options, reserved;
    };

    class ColInfos : public Record {
    public:
        uint32_t Write(uint8_t* data) override;
        uint32_t RecordSize() override;
        std::vector<ColInfo> infos;
    };

    class Dimensions : public Record {
    public:
        Dimensions();
        uint32_t Read(const uint8_t* data, size_t avail) override;
        uint32_t Write(uint8_t* data) override;
        uint32_t firstRow, lastRowPlusOne;
        uint16_t firstColumn, lastColumnPlusOne, reserved;
    };

    class Window2 : public Record {
    public:
        Window2();
        uint32_t Read(const uint8_t* data, size_t avail) override;
        uint32_t Write(uint8_t* data) override;
        uint16_t options, firstVisibleRow, firstVisibleColumn, gridColour, reserved1, pageBreakZoom,
            normalZoom;
        uint32_t reserved2;
    };

    class CellTable {
    public:
        class RowBlock {
        public:
            class Row : public Record {
            public:
                Row();
                uint32_t Read(const uint8_t* data, size_t avail) override;
                uint32_t Write(uint8_t* data) override;
                uint16_t rowIndex, firstColumn, lastColumnPlusOne, height, reserved1, reserved2;
                uint32_t optionsAndXF;
            };

            // Holder of one cell record, shared through RefCount::SmartPtr.
            class CellBlock {
            public:
                // Fields common to the cell records: row, (first) column, XF index.
                class CellRecord : public Record {
                public:
                    CellRecord() : row(0), column(0), xfIndex(0) {}
                    uint16_t row, column, xfIndex;
                };
                class Blank : public CellRecord {
                public:
                    Blank();
                    uint32_t Read(const uint8_t* data, size_t avail) override;
                    uint32_t Write(uint8_t* data) override;
                };
                class BoolErr : public CellRecord {
                public:
                    BoolErr();
                    uint32_t Read(const uint8_t* data, size_t avail) override;
                    uint32_t Write(uint8_t* data) override;
                    uint8_t value, error;
                };
                class LabelSST : public CellRecord {
                public:
                    LabelSST();
                    uint32_t Read(const uint8_t* data, size_t avail) override;
                    uint32_t Write(uint8_t* data) override;
                    uint32_t sstIndex;
                };
                class Number : public CellRecord {
                public:
                    Number();
                    uint32_t Read(const uint8_t* data, size_t avail) override;
                    uint32_t Write(uint8_t* data) override;
                    double value;
                };
                class RK : public CellRecord {
                public:
                    RK();
                    uint32_t Read(const uint8_t* data, size_t avail) override;
                    uint32_t Write(uint8_t* data) override;
                    uint32_t rk;
                };
                class MulBlank : public CellRecord {
                public:
                    MulBlank();
                    uint32_t Read(const uint8_t* data, size_t avail) override;
                    uint32_t Write(uint8_t* data) override;
                    uint32_t DataSize() override;
                    std::vector<uint16_t> xfIndexes;
                    uint16_t lastColumn;
                };
                class MulRK : public CellRecord {
                public:
                    struct XFRK {
                        uint16_t xfIndex;
                        uint32_t rk;
                    };
                    MulRK();
                    uint32_t Read(const uint8_t* data, size_t avail) override;
                    uint32_t Write(uint8_t* data) override;
                    uint32_t DataSize() override;
                    std::vector<XFRK> entries;
                    uint16_t lastColumn;
                };
                class Formula : public CellRecord {
                public:
                    class Array : public Record {
                    public:
                        Array() { code = 0x0221; }
                    };
                    class ShrFmla : public Record {
                    public:
                        ShrFmla() { code = 0x00BC; }
                    };
                    class ShrFmla1 : public Record {
                    public:
                        ShrFmla1() { code = 0x04BC; }
                    };
                    class Table : public Record {
                    public:
                        Table() { code = 0x0036; }
                    };
                    // The text result of a formula; present only when a formula's result is a text.
                    class String : public Record {
                    public:
                        String();
                        uint32_t Read(const uint8_t* data, size_t avail) override;
                        uint32_t Write(uint8_t* data) override;
                        uint32_t DataSize() override;
                        bool present;
                        std::wstring text;
                        uint8_t flags;
                    };

                    Formula();
                    uint32_t Read(const uint8_t* data, size_t avail) override;
                    uint32_t Write(uint8_t* data) override;
                    uint32_t DataSize() override;
                    uint32_t RecordSize() override;
                    Record* Attached();  // the record of `attachedKind`, null for none

                    uint8_t result[8];
                    uint16_t options;
                    uint32_t reserved;
                    std::vector<uint8_t> expression;
                    uint16_t attachedKind;  // 0xFFFF = none
                    Array array;
                    ShrFmla shrFmla;
                    ShrFmla1 shrFmla1;
                    Table table;
                    String string;
                };

                CellBlock();
                ~CellBlock();
                CellBlock(const CellBlock&) = delete;
                CellBlock& operator=(const CellBlock&) = delete;

                void SetType(uint16_t kind);
                uint32_t Read(const uint8_t* data, size_t avail);
                uint32_t Write(uint8_t* data);
                uint32_t RecordSize();
                uint16_t RowIndex() const;
                uint16_t ColIndex() const;
                CellRecord* Get() const { return record; }

                uint32_t refCount;
                uint16_t kind;
                CellRecord* record;
            };

            class DBCell : public Record {
            public:
                DBCell();
                uint32_t Read(const uint8_t* data, size_t avail) override;
                uint32_t Write(uint8_t* data) override;
                uint32_t DataSize() override;
                uint32_t firstRowOffset;
                std::vector<uint16_t> offsets;
            };

            uint32_t Read(const uint8_t* data, size_t avail);
            uint32_t Write(uint8_t* data);
            uint32_t RecordSize();

            // Bytes of the cell records; sets the DBCELL's offsets (relative to the block) as well.
            uint32_t Measure();

            std::vector<Row> rows;
            std::vector<RefCount::SmartPtr<CellBlock>> cells;
            DBCell dbcell;
            // A save measures a block and lets its cell records go until it writes the block, so that a
            // large sheet never holds a record object per cell all at once.
            bool compacted = false;
            uint32_t cellsSize = 0;
        };

        uint32_t Read(const uint8_t* data, size_t avail);
        uint32_t Write(uint8_t* data);
        uint32_t RecordSize();

        std::vector<RowBlock> blocks;
        // Called with each row block as soon as it is read, when set (the workbook takes the cells
        // out of a loaded block at once, so a large sheet never holds a record object per cell).
        typedef void (*BlockSink)(RowBlock& block, void* context);
        BlockSink blockSink = nullptr;
        void* sinkContext = nullptr;
    };

    class MergedCells {
    public:
        class MergedCell {
        public:
            MergedCell() : firstRow(0), lastRow(0), firstColumn(0), lastColumn(0) {}
            virtual ~MergedCell() {}
            virtual uint32_t Read(const uint8_t* data);
            virtual uint32_t Write(uint8_t* data);
            uint16_t firstRow, lastRow, firstColumn, lastColumn;
        };
        enum { kRangesPerRecord = 1027 };

        uint32_t Read(const uint8_t* data, size_t avail);
        uint32_t Write(uint8_t* data);
        uint32_t RecordSize();

        std::vector<MergedCell> ranges;
    };

    Worksheet();

    // Reads the sheet from its BOF; returns the bytes consumed, or 0 when the substream is malformed or
    // holds an embedded substream (a chart), which this component does not carry.
    uint32_t Read(const uint8_t* data, size_t avail);
    uint32_t Write(uint8_t* data);
    uint32_t DataSize() { return RecordSize(); }
    uint32_t RecordSize();

    BOF bof;
    Index index;
    ColInfos colInfos;
    Dimensions dimensions;
    CellTable cellTable;
    Window2 window;
    MergedCells mergedCells;
    EofRecord eof;
};

// True for the codes of the cell records this component reads.
bool IsCellRecordCode(uint16_t code);

}  // namespace Xls
