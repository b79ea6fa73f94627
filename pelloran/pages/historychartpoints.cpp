/*
 * Turns the decoded value slots of one field into the x and y arrays of a chart. Build takes its
 * upper limit from PointCount and stops early at the first slot that yields no raw value.
 */
#include "pelloran/pages/historychartpoints.h"

uint64_t CHistoryChartPoints::PointCount(const RTDSAPPINFO& app, const RTDSDATAINFO& field, uint32_t first,
                                         uint32_t last)
{
    if (last < first || field.step == 0 || field.type > RTDS_TYPE_INT32)
        return 0;
    // Widening before the subtraction keeps the full range 0 to 4294967295 from wrapping to 0
    // entries. Entries 10 to 19 with 4 values each give 40.
    return ((uint64_t)last - first + 1) * field.ValuesPerItem(app.ticksPerItem);
}

size_t CHistoryChartPoints::Build(const RTDSAPPINFO* app, RTDSDATAINFO* field, uint32_t first, uint32_t last,
                                  bool littleEndian, std::vector<double>& x, std::vector<double>& y)
{
    x.clear();
    y.clear();
    if (!app || !field)
        return 0;
    field->valueIndex = 0;
    uint64_t n = PointCount(*app, *field, first, last);
    if (n > field->SlotCount())
        n = field->SlotCount();  // never past the values the decoding collected
    x.reserve((size_t)n);
    y.reserve((size_t)n);
    for (uint64_t k = 0; k < n; ++k) {
        int64_t raw;
        if (!field->RawValue(field->valueIndex, littleEndian, raw))
            break;
        x.push_back((double)(k + 1));
        y.push_back(field->Scaled(raw));
        ++field->valueIndex;
    }
    return x.size();
}
