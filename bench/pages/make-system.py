#!/usr/bin/env python3
"""Writes the pages benchmark's system into a folder (GBK files, CR LF lines):

  MainConfig.txt       8 tabs of 40 lists: 200 RECV channels (25 a tab, single frames every 26 ms, 15
                       signals each: 3,000 signals) and 120 SEND channels (15 a tab, 4 signals each)
  displayConfig.txt    the main page full: 8 groups of 5 items (40), picture and RTC row
  AlarmConfig.txt      20 alarm groups of 4 alarms (80), arranged automatically
  DisplayConfig_N.txt  5 display pages of 10 groups of 9 items (90 each)
  ControlConfig_1.txt  one control page of 9 groups of 12 items (108); connectChannl.txt links them
  TabPageControl.txt   every tab and list shown
  bench.scn            the devsim scenario: every RECV signal changing

usage: make-system.py FOLDER
"""
import os
import sys

TABS = 8
RECV_PER_TAB = 25
SEND_PER_TAB = 15
SIGNALS = 15
PERIOD_MS = 26  # 200 channels x 1000 / 26 = 7,692 frames/s: a 1 Mbit/s bus with extended frames is full


def write(folder, name, lines):
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(('\r\n'.join(lines) + '\r\n').encode('gbk'))


def recv(t, i):
    return 'R%d_%02d' % (t, i)


def send(t, i):
    return 'W%d_%02d' % (t, i)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    lines = [';TAB,%d,%s' % (TABS, ''.join('Tab%d,' % t for t in range(TABS))), ';隐藏tab界面:,否,',
             ';屏蔽通道数据接收不全提示:,是,']
    ident = 0
    for t in range(TABS):
        for i in range(RECV_PER_TAB):
            ident += 1
            lines.append(';CH,%s,18%04XXX,0,1800F4XX,RECV,%d,N,L,%d,%d,%d,ENABLE,' % (
                recv(t, i), ident, PERIOD_MS, t, i, SIGNALS))
            for s in range(SIGNALS - 1):
                lines.append('@%s_%d,DEC,,4,UINT8,1,0,0,TRUE,,' % (recv(t, i), s))
            lines.append('@%s_%d,DEC,,8,UINT8,0.5,0,0,TRUE,,' % (recv(t, i), SIGNALS - 1))
            lines.append('@end')
        for i in range(SEND_PER_TAB):
            ident += 1
            lines.append(';CH,%s,18%04XXX,%d,1800F4XX,SEND,200,S,B,%d,%d,4,DISABLE,' % (
                send(t, i), ident, 1 + ident % 200, t, RECV_PER_TAB + i))
            for s in range(4):
                lines.append('@%s_%d,DEC,,8,UINT8,1,0,0,FALSE,,' % (send(t, i), s))
            lines.append('@end')
    write(folder, 'MainConfig.txt', lines)

    display = [';TN,Main,', ';图片是否显示:,是,', ';RTC是否显示:,是,',
               '-->SOC,%s,%s_14,%%,0.5,' % (recv(0, 0), recv(0, 0)),
               '-->I,%s,%s_0,A,1,' % (recv(0, 1), recv(0, 1))]
    for g in range(8):
        display.append(';GP,G%d,5,' % g)
        for k in range(5):
            ch = recv(g, k)
            display.append('@%s,%s,%s_%d,0.5,,' % (ch, ch, ch, k))
        display.append('@end')
    write(folder, 'displayConfig.txt', display)

    alarms = ['自动补充排列,是,']
    for g in range(20):
        alarms.append(';ALARMTYPE,A%d,4,ALL,' % g)
        for a in range(4):
            alarms.append('@%X,Alarm %d-%d,%s_%d,TRUE,' % (1 << a, g, a, recv(g % TABS, 10 + g // TABS), a))
        alarms.append('@end')
    write(folder, 'AlarmConfig.txt', alarms)

    for page in range(5):
        lines = [';TN,Display %d,' % (page + 1)]
        for g in range(10):
            lines.append(';GP,D%d_%d,9,80,' % (page, g))
            for k in range(9):
                ch = recv((page + g) % TABS, (g * 2 + k) % RECV_PER_TAB)
                lines.append('@%s_%d,%s,%s_%d,1,,' % (ch, k, ch, ch, k))
            lines.append('@end')
        write(folder, 'DisplayConfig_%d.txt' % (page + 1), lines)

    control = [';TN,Control,']
    links = []
    for g in range(9):
        data = send(g % TABS, g // TABS)
        status = recv(g % TABS, 20 + g // TABS)
        control.append(';GP,C%d,%s,12,,,,60,,' % (g, data))
        for k in range(12):
            control.append('@P%d_%d,%s,%s_%d,0,%s_%d,' % (g, k, data, data, k % 4, status, k % 14))
        control.append('@end')
        links.append('@%s,%s,DISABLE,' % (data, status))
    write(folder, 'ControlConfig_1.txt', control)
    write(folder, 'connectChannl.txt', links)

    words = ['%08X' % ((1 << TABS) - 1), '00000000'] + ['FFFFFFFF'] * TABS
    with open(os.path.join(folder, 'TabPageControl.txt'), 'wb') as f:
        f.write(('@显示位控制:' + ''.join(w + ',' for w in words)).encode('gbk'))

    scenario = ['config MainConfig.txt', 'address 1', 'bus CAN1', 'seed 3']
    for t in range(TABS):
        for i in range(RECV_PER_TAB):
            ch = recv(t, i)
            scenario.append('%s_* = ramp 0 15 %ds raw each 1' % (ch, 3 + (t + i) % 7))
    with open(os.path.join(folder, 'bench.scn'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(scenario) + '\n')


if __name__ == '__main__':
    main()
