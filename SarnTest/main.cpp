// SarnTest: the end-of-line test of battery-management boards, started from a batch file with
// <channel configuration file> <shared table name> <mode>. The test plan was read before main.
#include "SarnTest/console.h"
#include "pelloran/common/buildinfo.h"
#include "SarnTest/testplan.h"
#include "SarnTest/testsequence.h"

int main(int argc, char** argv)
{
    if (argc < 4) {
        ConsolePrint("SarnTest %s\n", PelloranVersion());
        ConsolePrint("用法: SarnTest <通道配置文件> <共享通道表名> <模式>\n");
        ConsolePrint("usage: SarnTest <channel configuration file> <shared table name> <mode>\n");
        return 2;
    }
    return RunSarnTest(argc, argv, g_TestPlanIni);
}
