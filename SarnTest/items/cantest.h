#pragma once
// The CAN item (CAN测试): the fixture's three CAN ports are first set to the baud rates the plan names
// ([CAN测试项目] field 3, port field 4); then, for each line, the tool writes 0x55 to the line's probe
// signal and the board must answer 0xA5 in the line's reply signal on the test status channel of that line
// (CAN1测试状态通道 .. CAN4测试状态通道, in line order; the control channel is CAN测试控制通道).

bool RunCanTest(int runMode);

// Sets the fixture's port codes (125 kbit/s: 1, 250: 2, 500: 4) where a line wants another code than the
// port has; a port no line names keeps its code and is not compared. True when nothing had to change or
// every named port reads its wanted code back after 5 s.
bool SetCanBaudRates();

// One port: probe written, then the status channel must arrive (22 checks, 500 ms apart) with the reply.
bool CheckCanChannel(const char* statusChannel, const char* controlChannel, const char* replySignal,
                     const char* probeSignal, const char* itemName);
