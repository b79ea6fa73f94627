#!/usr/bin/env python3
"""Writes the production station's files (run it after changing this script):

  Systems/Station/MainConfig.txt   the channel configuration of the board and the fixture (GBK)
  SarntestIni/Sarntest.ini         SarnTest's plan with every item enabled (GBK)
  ServerConfig.txt                 the station's entry in Pelloran's system list (GBK)
  toolbarpara.bin                  the device window's tool settings (every button, the standard pages)
  password.bin                     the device window's page passwords (none)
  lastset.bin                      the launcher's settings: CAN, CAN1 at 500 kbit/s, every frame to the one
                                   device window (the board and the fixture answer with two addresses), and
                                   the system entered at start, so its device window holds the shared table

The devsim scenario (station.scn) is written by hand beside it. Channel names, signal names and plan keys are
the texts SarnTest looks for; the board channels answer on 18FF10F4 (requested on 18FE10F4) and take commands
on 18EF10F4, the fixture's on 18FF20F5 / 18FE20F5 / 18EF20F5."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CELLS = 8           # cell positions, all in use
TEMPS = 4           # temperature positions
BALANCING = 8       # balancing channels
RECV_PERIOD = 100   # ms between requests of a status channel while SarnTest asks for it
SEND_PERIOD = 50    # ms between transmissions of a command channel while SarnTest sends it
FAST_SEND = 20      # the board's output control: a release must reach it quickly

TYPES = {"U8": ("UINT8", 8), "I8": ("INT8", 8), "U16": ("UINT16", 16), "I16": ("INT16", 16),
         "U32": ("UINT32", 32)}


def sig(name, kind="U8", initial=0):
    if kind.startswith("STR"):
        return (name, "STR", int(kind[3:]), initial)
    dtype, bits = TYPES[kind]
    return (name, dtype, bits, initial)


def run(prefix, count, kind="U8", initial=0, first=1):
    return [sig(prefix + str(i), kind, initial) for i in range(first, first + count)]


channels = []  # (name, direction, side, period, signals)


def recv(name, signals, side="board", period=RECV_PERIOD):
    channels.append((name, "RECV", side, period, signals))


def send(name, signals, side="board", period=SEND_PERIOD):
    channels.append((name, "SEND", side, period, signals))


# ---- the fixture -----------------------------------------------------------------------------------------
# Always sent or requested while a board is tested (ResetFixtureOutputs): IO outputs (0 at rest), DIO pins
# (1 at rest), DAC, CP outputs (1000 at rest) and the status channels.
send("SarnC_IOOut", [sig("SarnC_HRLY1"), sig("SarnC_HRLY2"), sig("SarnC_ON"), sig("SarnC_LEDB"), sig("SarnC_LEDO"),
                     sig("SarnC_LEDG"), sig("SarnC_LEDR"), sig("SarnC_SHUNTCTRL_ZERO"), sig("SarnC_DACMODE"),
                     sig("SarnC_DIN1"), sig("SarnC_DIN2"), sig("SarnC_RLYCHECK1GB"), sig("SarnC_RLYCHECK2GB"),
                     sig("SarnC_RLYCHECK3GB"), sig("SarnC_RLYCHECK4GB")], side="fixture")
send("SarnC_DIO", [sig("SarnC_GPV80K", "U8", 1), sig("SarnC_GNV80K", "U8", 1), sig("SarnC_GPV4M", "U8", 1),
                   sig("SarnC_GNV4M", "U8", 1), sig("SarnC_GPV80M", "U8", 1), sig("SarnC_GNV80M", "U8", 1)],
     side="fixture")
send("SarnC_DAC", [sig("SarnC_DAC1", "U16")], side="fixture")
send("SarnC_CP", [sig("高电平", "U16", 1000), sig("SarnC_CP2", "U16", 1000)], side="fixture")
send("SarnC_PWM", [sig("SarnC_PWM1", "U16", 1000)], side="fixture")
recv("SarnS_IONum", [sig("SarnS_IOCount")], side="fixture")
recv("SarnS_IOOut", [sig("SarnS_HRLY1"), sig("SarnS_HRLY2"), sig("SarnS_ON"), sig("SarnS_LEDB"), sig("SarnS_LEDO"),
                     sig("SarnS_LEDG"), sig("SarnS_LEDR"), sig("SarnS_SHUNTCTRL_ZERO"), sig("SarnS_DACMODE"),
                     sig("SarnS_DIN1"), sig("SarnS_DIN2"), sig("SarnS_RLYCHECK1GB"), sig("SarnS_RLYCHECK2GB"),
                     sig("SarnS_RLYCHECK3GB"), sig("SarnS_RLYCHECK4GB")], side="fixture")
recv("SarnS_ADIn", [sig("SarnS_AD1", "U16")], side="fixture")
recv("SarnS_DIO", [sig("SarnS_GPV80K"), sig("SarnS_GNV80K"), sig("SarnS_GPV4M"), sig("SarnS_GNV4M"),
                   sig("SarnS_GPV80M"), sig("SarnS_GNV80M")], side="fixture")
recv("SarnS_PWM", [sig("SarnS_PWM1", "U16")], side="fixture")
# The calibration source of the high-voltage items and what the fixture measures (0.1 mV).
send("SarnC_电压控制", [sig("SarnC_HIGHVOLT_State"), sig("SarnC_BP2_State"), sig("SarnC_GNV_State"),
                      sig("SarnC_RLY234_State"), sig("SarnC_SHUNT_State")], side="fixture")
recv("SarnS_电压控制", [sig("SarnS_HIGHVOLT_State"), sig("SarnS_BP2_State"), sig("SarnS_GNV_State"),
                      sig("SarnS_RLY234_State"), sig("SarnS_SHUNT_State"), sig("SarnS_RLY2_Volt", "U32"),
                      sig("SarnS_SHUNT_Volt", "U32")], side="fixture")
# The fixture's CAN ports.
send("SarnC_SysCfg", [sig("SarnC_CAN0BUAD"), sig("SarnC_CAN1BUAD"), sig("SarnC_CAN2BUAD")], side="fixture")
recv("SarnS_SysCfg", [sig("SarnS_CAN0BUAD"), sig("SarnS_CAN1BUAD"), sig("SarnS_CAN2BUAD")], side="fixture")
send("Sarn下发控制使能开关", [sig("SarnC_PARA4")], side="fixture")
# The ammeters of the AFE supplies (µA) and the channel the AFE item clears.
recv("UCS采集电流表信息", run("UCSS_CA_CUR", 2, "U16"), side="fixture")
send("CUCS采集电流表信息", [sig("CUCS_CTRL")], side="fixture")

# ---- the board ---------------------------------------------------------------------------------------------
# The one-key test mode: sent while an item works on the board; it also carries the relay commands.
send("一键检测模式", [sig("C_FACTORY1"), sig("C_FACTORY2")] + [sig("C_RLY%d" % n) for n in range(1, 6)])
send("调试命令", [sig("C_DBG_MODE"), sig("C_DBG_LOG"), sig("C_DBG_CAN"), sig("C_DBG_AFE"), sig("C_DBG_BAL"),
                  sig("C_下发控制")])
# Device information: the board's block and the batch's (the ID is signal 0, left out of the comparison).
DEVICE_INFO = [("ID", "U32"), ("项目号", "U16"), ("硬件版本", "U16"), ("软件版本", "U16"), ("批次", "U16")]
recv("设备信息", [sig("S_设备" + n, k) for n, k in DEVICE_INFO] + [sig("S_厂商号", "STR24")])
send("设备信息写入", [sig("C_设备ID", "U32", 0), sig("C_设备项目号", "U16", 77), sig("C_设备硬件版本", "U16", 0x0102),
                     sig("C_设备软件版本", "U16", 0x0203), sig("C_设备批次", "U16", 2024), sig("C_厂商号", "STR24")])
send("产品ID写入", [sig("产品ID", "U32")])
# Parameter blocks: status and batch values position for position.
BLOCKS = [("FPARA", [1, 2, 3, 4]), ("出厂信息", [11, 12]), ("车辆信息", [21, 22]), ("客户信息", [31, 32])]
for block, values in BLOCKS:
    recv(block + "状态", [sig("S_%s%d" % (block, i + 1), "U16") for i in range(len(values))])
    send(block + "写入", [sig("C_%s%d" % (block, i + 1), "U16", v) for i, v in enumerate(values)])
# The calibration block: two header words, then K (U16) and B (INT8) per cell.
recv("校准参数状态", [sig("S校准头1", "U16"), sig("S校准头2", "U16")] +
     sum([[sig("S_K%d" % r, "U16"), sig("S_B%d" % r, "I8")] for r in range(1, CELLS + 1)], []))
send("校准信息写入", [sig("C校准头1", "U16", 1), sig("C校准头2", "U16", 1)] +
     sum([[sig("C_K%d" % r, "U16", 4096), sig("C_B%d" % r, "I8", 0)] for r in range(1, CELLS + 1)], []))
recv("EPARA状态", [sig("S_EPARA1", "U16"), sig("S_EPARA2", "U16"), sig("S_EPARA3", "U16"), sig("S_复位次数", "U16")])
send("EPARA写入", [sig("C_EPARA1", "U16", 500), sig("C_EPARA2", "U16", 600), sig("C_EPARA3", "U16", 700),
                   sig("C_EPARA4", "U16", 0)])
# The awake probe and the board's low-power controls.
recv("IO数量", [sig("S_IO输入数量"), sig("S_IO输出数量")])
send("IO输出控制", [sig("C_MCUHOLD", "U8", 1), sig("C_POWERDOWN"), sig("C_OUT1")], period=FAST_SEND)
send("休眠控制", [sig("C_浅休眠_CtrlStatus"), sig("C_深度休眠_CtrlStatus")])
send("CAN0唤醒报文", [sig("C_CAN0唤醒")])
recv("IO输入状态", [sig("S_IN1")])
recv("IO输出状态", [sig("S_OUT1")])
recv("AD采样状态", [sig("S_AD_OUT1", "U16")])
recv("RTC状态", [sig("S_RTC自检")])
recv("SPI状态", [sig("S_SPI自检")])
recv("SPI清除状态", [sig("芯片擦除状态"), sig("S_清除结果")])
send("清除历史数据", [sig("C_清除历史")])
recv("SOC_QMAX状态", [sig("S_SOC设置状态")])
send("SOC_QMAX控制", [sig("C_SOC", "U16", 650), sig("C_QMax", "U16", 1500)])
recv("SOC信息", [sig("电池组VSOC", "U16"), sig("电池组SOC", "U16"), sig("S_QMax", "U16")])
recv("电池概要", [sig("SOC", "U16"), sig("S_QMax2", "U16")])
recv("PWM状态", [sig("S_HVIL_IN周期时间", "U16"), sig("S_HVIL_IN高电平时间", "U16")])
recv("S_SarnTest", [sig("S_RS485结果"), sig("S_LIN结果"), sig("S_ETH结果")])
recv("CAN1测试状态", [sig("S_CAN1回复")])
send("CAN测试控制", [sig("C_CAN1探测")])
recv("绝缘信息", [sig("S_正极绝缘", "U32"), sig("S_负极绝缘", "U32")])
send("DTUC_ParaDefaultConfig", [sig("C_配置参数"), sig("DTUC_bForceOutEnableHighVolt")])
recv("DTUS_ParaDefaultConfig", [sig("DTUS_bForceOutEnableHighVolt")])
send("下发控制使能开关", [sig("C_下发使能")])
recv("高压测量信息", [sig("继电器%d电压" % n, "U32") for n in range(1, 6)] + [sig("测量总压", "U32")])
recv("ExtAD采集", [sig(n, "U32") for n in ["S_ExtAD_GPV", "S_ExtAD_RTP1", "S_ExtAD_RTP2", "S_ExtAD_RTP3",
                                           "S_ExtAD_RTP4", "S_ExtAD_RTP5", "S_ExtAD_RTN", "S_ExtAD_SHUNT"]])
recv("CS5480运行状态", [sig("S_CS5480_RunMode"), sig("S_CS5480_CaliStep_VIN"), sig("S_CS5480_CaliStep_IN1"),
                       sig("S_CS5480_VIN_OFFSET", "U32"), sig("S_CS5480_VIN_GAIN", "U32"),
                       sig("S_CS5480_IN1_OFFSET", "U32"), sig("S_CS5480_IN1_GAIN", "U32")])
send("CS5480运行控制", [sig("C_CS5480_RunMode"), sig("C_CS5480_CaliStep_VIN"), sig("C_CS5480_CaliStep_IN1")])
FCALIB = ["VIN_OFFSET", "VIN_GAIN", "VIN_REF", "IN1_OFFSET", "IN1_GAIN", "IN1_REF", "IN2_OFFSET", "IN2_GAIN",
          "IN2_REF"]
recv("电压校准参数状态", [sig("S_FCalib_" + f, "U32") for f in FCALIB])
send("电压校准参数", [sig("C_FCalib_" + f, "U32") for f in FCALIB])
HVM = ["GPV", "RTP1", "RTP2", "RTP3", "RTP4", "RTP5", "RTN"]
send("C_HVM_CALIB", sum([[sig("C_%s_Offset" % n, "U32"), sig("C_%s_Gain" % n, "U32", 1000)] for n in HVM], []))
recv("S_HVM_CALIB", sum([[sig("S_%s_Offset" % n, "U32"), sig("S_%s_Gain" % n, "U32")] for n in HVM], []))
# Cells, temperatures and balancing: the sampling channel carries the raw readings and the self-test state.
recv("采样信息", run("采样单体", CELLS, "U16") + run("采样温度", TEMPS, "I8") + [sig("自检完成项目")] +
     [sig("自检错误状态1"), sig("均衡开路状态1"), sig("均衡短路状态1")])
recv("上报信息", [sig("上报就位")] + run("上报单体", CELLS, "U16") + run("上报温度", TEMPS, "I8"))
send("生产基准", [sig("基准头1", "U16"), sig("基准头2", "U16")] + run("生产基准", CELLS, "U16", 4096))
send("电压校准使能", run("单体使能", CELLS, "U8", 1))
send("出厂基准", run("出厂基准", CELLS, "U16", 3000))
send("判定标准", [sig("校准前电压允许偏差", "U8", 10), sig("校准后电压允许偏差", "U8", 3),
                  sig("外部温度允许偏差", "U8", 2), sig("外部温度一致性允许偏差", "U8", 3),
                  sig("内部温度允许偏差", "U8", 3)])
send("温度校准值", run("校准温度值", TEMPS, "I8", 25))
send("温度校准使能", run("外部温度使能", TEMPS, "U8", 1))
send("内部温度校准使能", [sig("内部温度使能1", "U8", 1), sig("内部温度使能2", "U8", 1)] +
     run("内部温度使能", TEMPS - 2, "U8", 0, first=3))
send("均衡自检控制", [sig("C_均衡自检")])
send("均衡控制", run("C_均衡", BALANCING, "U8"))

IDS = {("board", "RECV"): ("18FF10F4", "18FE10F4"), ("board", "SEND"): ("18EF10F4", "00000000"),
       ("fixture", "RECV"): ("18FF20F5", "18FE20F5"), ("fixture", "SEND"): ("18EF20F5", "00000000")}


def config_text():
    lines = ["// 生产检测工位：被测板与生产工装的主配置文件（由 make-station.py 生成）",
             "// 通道行：;CH,名称,帧ID,命令字,请求ID,方向,周期ms,帧类型,字节序,TAB页,列表,行数,使能,",
             "// 信号行：@名称,显示格式,起始位,位数,数据类型,系数,偏移,初值,存储,类型名,",
             ";TAB,2,被测板,生产工装,", ";隐藏tab界面:,否,", ";屏蔽通道数据接收不全提示:,是,", ""]
    commands = {}
    for name, direction, side, period, signals in channels:
        frame_id, request_id = IDS[(side, direction)]
        command = commands.get((side, direction), 1)
        commands[(side, direction)] = command + 1
        tab = 1 if side == "board" else 2
        lines.append(";CH,%s,%s,%d,%s,%s,%d,G,L,%d,1,%d,DISABLE," %
                     (name, frame_id, command, request_id, direction, period, tab, len(signals)))
        for sname, dtype, bits, initial in signals:
            init = "" if dtype == "STR" else str(initial)
            lines.append("@%s,DEC,     ,%d,%s,1,0,%s,FALSE,," % (sname, bits, dtype, init))
        lines.append("@end")
        lines.append("")
    return "\r\n".join(lines) + "\r\n"


# ---- the plan ------------------------------------------------------------------------------------------------
# In the order the line runs them: SOC setting ends with the board off and balancing switches it on again;
# the AFE currents end with the board asleep, so only the upload follows.
ITEMS = ["设备信息测试", "配置参数测试", "唤醒测试", "EEPROM测试", "RTC测试", "SPI测试", "高压互锁测试", "IO测试",
         "CAN测试", "外部通讯测试", "功耗测试", "绝缘测试", "高压测试", "电压校准", "SOC设置", "均衡测试", "温度测试",
         "清除SPI数据", "AFE电流测试", "测试报告上传测试"]


def plan_text(ftp_host="127.0.0.1", ftp_user="station", ftp_password="station"):
    s = []
    s += ["[测试开关]"] + ["%s=ENABLE" % i for i in ITEMS] + ["RTC唤醒测试=DISABLE", ""]
    s += ["[测试顺序]"] + ["%s=%d" % (i, n + 1) for n, i in enumerate(ITEMS)] + ["RTC唤醒测试=0", ""]
    roles = {
        "DEBUG调试命令通道": "调试命令", "FPARA配置参数状态通道": "FPARA状态", "EPARA配置参数状态通道": "EPARA状态",
        "校准参数状态通道": "校准参数状态", "客户信息状态通道": "客户信息状态", "出厂信息状态通道": "出厂信息状态",
        "车辆信息状态通道": "车辆信息状态", "设备信息状态通道": "设备信息", "IO数量通道": "IO数量",
        "IO输入状态通道": "IO输入状态", "IO输出状态通道": "IO输出状态", "AD采样状态通道": "AD采样状态",
        "高压测量通道": "高压测量信息", "绝缘检测通道": "绝缘信息", "电压采样通道": "采样信息",
        "电压上报通道": "上报信息", "电压校准值通道": "生产基准", "电压校准使能通道": "电压校准使能",
        "出厂电压基准值通道": "出厂基准", "温度校准值使能通道": "温度校准使能", "RTC状态通道": "RTC状态",
        "SPI状态通道": "SPI状态", "SPI数据清除通道": "SPI清除状态", "IO输出控制": "IO输出控制",
        "设备信息写入通道": "设备信息写入", "出厂信息写入通道": "出厂信息写入", "车辆信息写入通道": "车辆信息写入",
        "客户信息写入通道": "客户信息写入", "校准信息写入通道": "校准信息写入", "FPARA信息写入通道": "FPARA写入",
        "EPARA信息写入通道": "EPARA写入", "CAN1测试状态通道": "CAN1测试状态", "CAN测试控制通道": "CAN测试控制",
    }
    s += ["[通道信息]"] + ["%s=%s" % kv for kv in roles.items()] + [""]
    # Lines 1-6 are the debug defaults; line 6 is the download control, line 7 its download value.
    s += ["[DEBUG调试命令通道]", "C_DBG_MODE=1", "C_DBG_LOG=0", "C_DBG_CAN=0", "C_DBG_AFE=0", "C_DBG_BAL=0",
          "C_下发控制=0", "C_下发控制=1", ""]
    s += ["[设备信息]", "设备ID状态项=S_设备ID", "设备ID控制项=产品ID", "设备硬件版本控制项=C_设备硬件版本",
          "设备软件版本控制项=C_设备软件版本", "设备厂商号=S_厂商号", "设备ID自增控制开关=ENABLE",
          "设备ID下发模式选择=1", "设备ID进制=HEX", "设备ID起始位=3", "设备ID长度=6", "设备ID项目号=0",
          "设备电压校准参数下发=ENABLE", "使用Sarn_CS5480=ENABLE", "5480校准基准=GPV", "使用通用PWM检测=DISABLE",
          "HVM_CALIB=ENABLE", "HVM_CALIB_GAININ=900", "HVM_CALIB_GAINMAX=1100", "HVM_ERROR_COEF=5",
          "HVM_GPV_ERROR=400000", "设备电压生产校准基准=4096", "设备电压出厂校准基准=3000", "设备型号=SARN-BMS8",
          "FTP服务器地址=%s" % ftp_host, "FTP服务器登录用户名=%s" % ftp_user, "FTP服务器登录密码=%s" % ftp_password,
          ""]
    s += ["[BOOT信息比较开关]", "TypicalComparion=ENABLE", "StageComparion=DISABLE", ""]
    s += ["[配置参数测试项目开关]", "FPARA参数测试=ENABLE", "校准参数测试=DISABLE", "出厂信息参数测试=ENABLE",
          "车辆信息参数测试=ENABLE", "客户信息参数测试=ENABLE", "配置参数测试项目数=4", "FPARA参数下发=ENABLE", ""]
    s += ["[唤醒测试项目开关]", "PWM波唤醒=ENABLE", "IO输入唤醒=ENABLE", "RTC唤醒=ENABLE", "CAN通讯唤醒=ENABLE",
          "禁止IO唤醒=ENABLE", "禁止PWM唤醒=ENABLE", "MCUHOLD测试=ENABLE", "MCUHOUD信号=C_MCUHOLD",
          "默认唤醒源=SarnC_ON", "POWERDOWN测试=ENABLE", "POWERDOWN信号=C_POWERDOWN", "上电自唤醒时间=1000", ""]
    s += ["[IO输入唤醒测试项目]", "DIN1=SarnC_DIN1,SarnS_DIN1", ""]
    s += ["[禁止IO唤醒测试项目]", "DIN2=SarnC_DIN2,SarnS_DIN2", ""]
    s += ["[PWM波唤醒测试项目]", "PWM唤醒=600", ""]
    s += ["[禁止PWM波唤醒测试项目]", "PWM禁止=300", ""]
    s += ["[CAN唤醒测试项目开关]", "CAN0=ENABLE", "CAN1=DISABLE", "CAN2=DISABLE", ""]
    s += ["[CAN0唤醒测试报文配置]", "CAN0唤醒=CAN0唤醒报文", ""]
    s += ["[EEPROM测试开关]", "掉电测试=ENABLE", "PBCU标志=DISABLE", "参数比对=ENABLE", "复位次数信号=S_复位次数", ""]
    s += ["[EEPROM参数比对区间]", "起始=0", "长度=3", ""]
    s += ["[RTC测试项目]", "RTC自检结果信号=S_RTC自检", ""]
    s += ["[SPI测试项目]", "SPI自检结果信号=S_SPI自检", ""]
    s += ["[SPI清除数据项目]", "清除SPI数据结果信号=S_清除结果", "SPI_FLASH模块版本=2", ""]
    s += ["[外部通讯测试项目]", "S_RS485结果=1", "S_LIN结果=1", "S_ETH结果=1", ""]
    s += ["[功耗测试项目]", "工作功耗范围=600,400", "休眠功耗范围=80,20", "掉电功耗范围=1,0", "工作功耗测试开关=1",
          "休眠功耗测试开关=1", "掉电功耗测试开关=1", "掉电延时准备=500", "去唤醒源延时=1000", ""]
    s += ["[IO测试开关]", "IO输入测试=DISABLE", "IO输出测试=ENABLE", "AD采样测试=DISABLE", "PWM输入测试=DISABLE",
          "波特率切换测试=DISABLE", ""]
    s += ["[IO输出测试项目]", "OUT1=C_OUT1,S_OUT1,S_AD_OUT1,13000,11000,200,0", ""]
    s += ["[CAN测试项目]", "CAN1=S_CAN1回复,C_CAN1探测,250,CAN0", ""]
    s += ["[绝缘检测项目]", "绝缘80K=S_正极绝缘,S_负极绝缘,90,70,0", "绝缘4M=S_正极绝缘,S_负极绝缘,4400,3600,1", ""]
    s += ["[高压检测项目]", "总压=测量总压,900000,700000,5", ""]
    s += ["[继电器状态检测项目]"] + ["继电器%d=继电器%d电压,900000,700000,C_RLY%d,10" % (n, n, n) for n in range(1, 5)] + [""]
    s += ["[工装高压输出波动允许范围]", "波动允许范围=50", ""]
    s += ["[高压检测时间]", "高压检测时间=0", ""]
    s += ["[AFE电流采样检测项目]", "工作最小电流=400", "工作最大电流=600", "休眠最小电流=20", "休眠最大电流=80",
          "休眠电流偏差=10", "电流表内阻=0", "最高串序号=4,8", ""]
    return "\r\n".join(s) + "\r\n"


def write(path, text):
    full = os.path.join(HERE, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(text.encode("gbk"))


def last_set():
    """"lastset.bin" (24 bytes): CAN source, CAN1, the first system, only one device, 500 kbit/s, entering the
    system at start."""
    data = bytearray(24)
    data[4] = 1    # only one device: every frame goes to the first device window
    data[18] = samplefiles.BIT_RATES[500]
    data[20] = 1   # enter the system at start
    return bytes(data)


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(HERE))
    import samplefiles  # noqa: E402
    write("Systems/Station/MainConfig.txt", config_text())
    write("SarntestIni/Sarntest.ini", plan_text())
    # One line ending in LF alone: the launcher's system list keeps a CR as part of the name.
    write("ServerConfig.txt", "Systems\\Station\\MainConfig.txt:生产检测工位(SARN-BMS8)\n")
    samplefiles.tool_settings(os.path.join(HERE, "toolbarpara.bin"), 0, [], screen=0)
    samplefiles.write(os.path.join(HERE, "lastset.bin"), last_set())
    samplefiles.write(os.path.join(HERE, "password.bin"), "".join("@password%d:\n" % k for k in range(50)).encode())
