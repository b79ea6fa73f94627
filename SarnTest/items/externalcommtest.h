#pragma once
// The external-communication item (外部通讯测试): the board tests its external ports itself and reports
// each result in a signal of "S_SarnTest"; every signal of [外部通讯测试项目] must hold its configured value.

// Polls the result channel (22 checks, 500 ms apart) until every configured signal matches; the lines
// name the signals compared in the last reception, up to the first that differs. A signal that cannot be
// read is a difference and shows as unreadable.
bool RunExternalCommTest(int runMode);
