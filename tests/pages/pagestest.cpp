/*
 * Builds the test data of the page tests by hand: single signal records filled field by field, and
 * the text of a channel configuration that an engine loads from a file. The two lookups search
 * such an engine by name and return references into its own arrays, so a test writes raw values
 * and send switches straight into the table the pages read.
 */
#include "tests/pages/pagestest.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pagestest {

SignalRecord Numeric(uint32_t type, const char* format, double factor, double offset, uint32_t raw)
{
    SignalRecord s;
    // Clears the record first, so that fields not set below are zero and its strings are empty.
    memset(&s, 0, sizeof s);
    strcpy(s.name, "sig");
    snprintf(s.displayFormat, sizeof s.displayFormat, "%s", format);
    s.dataType = type;
    s.factor = factor;
    s.offset = offset;
    s.value = raw;
    s.firstBit = 0;
    // Relies on the order of the type constants: up to DATATYPE_INT8 the signal covers bits 0 to
    // 7, up to DATATYPE_INT16 bits 0 to 15, beyond that bits 0 to 31.
    s.lastBit = type <= DATATYPE_INT8 ? 7 : type <= DATATYPE_INT16 ? 15 : 31;
    return s;
}

std::string Configuration()
{
    return ";TAB,3,Pack,Cells,Write,\r\n"
           ";SHOWTYPE,2,\r\n"
           "&State,3,0-Off-1-On-2-Fault,\r\n"
           "&Level,2,255-Top-1-Low,\r\n"
           "&end\r\n"
           ";CH,Pack,1810F4XX,1,1800F4XX,RECV,1000,G,B,0,0,10,ENABLE,\r\n"
           "@Voltage,V,,16,UINT16,0.1,0,0,TRUE,,\r\n"
           "@Current,A,,16,INT16,0.1,0,0,TRUE,,\r\n"
           "@Soc,%,,16,UINT16,0.1,0,0,TRUE,,\r\n"
           "@Mode,DEC,,8,UINT8,1,0,0,TRUE,State,\r\n"
           "@Level,DEC,,8,UINT8,1,0,0,TRUE,Level,\r\n"
           "@Temp,C,,8,UINT8,1,-40,0,TRUE,,\r\n"
           "@Alarm,HEX,,16,UINT16,1,0,0,TRUE,,\r\n"
           "@Rtc,H:M:S-Y/M/D,,32,UINT32,1,0,0,TRUE,,\r\n"
           "@Name,DEC,,32,STR,1,0,\"ab\",FALSE,,\r\n"
           "@Serial,HEX,,24,PCHAR,1,0,\"01 A0 FF\",FALSE,,\r\n"
           "@end\r\n"
           ";CH,Cells,1811F4XX,2,1800F4XX,RECV,1000,E,B,1,0,4,ENABLE,\r\n"
           "@Cell1,V,,16,UINT16,0.001,0,0,TRUE,,\r\n"
           "@Cell2,V,,16,UINT16,0.001,0,0,TRUE,,\r\n"
           "@Cell3,V,,16,UINT16,0.001,0,0,TRUE,,\r\n"
           "@end\r\n"
           ";CH,Limits,1815F4XX,6,1800F4XX,RECV,1000,S,B,2,1,3,ENABLE,\r\n"
           "@OverVoltage,V,,16,UINT16,0.001,0,3650,TRUE,,\r\n"
           "@UnderVoltage,V,,16,UINT16,0.001,0,2800,TRUE,,\r\n"
           "@end\r\n"
           ";CH,SetLimits,1820F4XX,134,1800F4XX,SEND,200,S,B,2,0,3,DISABLE,\r\n"
           "@OverVoltageSet,V,,16,UINT16,0.001,0,3650,FALSE,,\r\n"
           "@UnderVoltageSet,V,,16,UINT16,0.001,0,2800,FALSE,,\r\n"
           "@end\r\n"
           ";CH,RtcSet,1822F4XX,135,1800F4XX,SEND,200,S,B,2,2,2,DISABLE,\r\n"
           "@RtcSetTime,H:M:S-Y/M/D,,32,UINT32,1,0,0,FALSE,,\r\n"
           "@end\r\n"
           ";CH,RtcRead,1816F4XX,7,1800F4XX,RECV,1000,S,B,2,3,2,ENABLE,\r\n"
           "@RtcReadTime,H:M:S-Y/M/D,,32,UINT32,1,0,0,TRUE,,\r\n"
           "@end\r\n";
}

SignalRecord& Sig(enginetest::Engine& e, const char* name)
{
    int i = e.m.FindSignal(name);
    EXPECT_GE(i, 0) << name;
    // EXPECT_GE reports a miss but does not stop the test, so entry 0 is returned instead of
    // indexing with a negative number.
    return e.m.signals[i < 0 ? 0 : i];
}

ChannelRecord& Ch(enginetest::Engine& e, const char* name)
{
    int i = e.m.FindChannel(name);
    EXPECT_GE(i, 0) << name;
    return e.m.channels[i < 0 ? 0 : i];
}

}  // namespace pagestest
