#pragma once
// CRTDSDlg: the flash-history reader (dialog 514), the launcher's tool 1. Two roads to a device's history:
// the stream read into "RTDS.bin" and a workbook (CStreamRead), and the storage-access functions (storage
// information, index preview, clearing, reads by entry and by time, CStorageAccess) decoded by a
// flash-history parse configuration (CRtdsParseConfig, CRtdsDecoder) into a text file and a chart. The
// window only wires those to its controls and timers. Modeless, skinned, borderless; made on the heap by the
// program's window maker (the stream road's 8 MiB item buffer is part of it); it deletes itself.
//
// Who calls what:
//   GUI thread    buttons; timer 0 (100 ms, stream read), timers 1 and 2 (2 s, item read and preview);
//                 OnRtdsFrame for every received frame, from the launcher's timer 5
//   send thread   ForwardRequestFrame once per pass
// The launcher makes these calls only while ToolWindowState[1] is 11, under CPelloranApp::ToolWindowLock;
// OnInitDialog sets the word to 11 and the destructor sets it to 10 under that lock.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "pelloran/tools/rtdsparseconfig.h"
#include "pelloran/tools/rtdsrequests.h"
#include "pelloran/tools/storageaccess.h"
#include "pelloran/tools/streamread.h"
#include "skinui/mybutton.h"
#include "skinui/mygroupbox.h"
#include "skinui/skinbutton.h"
#include "skinui/skindialog.h"
#include "skinui/skinlistctrl.h"

class CImageEx;

class CRTDSDlg : public CSkinDialog, private IStreamReadHost, private IStorageAccessHost {
    DECLARE_DYNAMIC(CRTDSDlg)
public:
    enum { IDD = 514 };
    enum { kStreamTimer = 0, kItemTimer = 1, kPreviewTimer = 2 };

    explicit CRTDSDlg(CWnd* parent = NULL);
    ~CRTDSDlg() override;

    void SetDeviceAddress(uint32_t address) { m_requests.SetDeviceAddress(address); }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override;
    void OnCancel() override;
    void OnOK() override {}

    // The launcher's calls.
    void OnRtdsFrame(const CanFrame& frame);
    CanFrame* ForwardRequestFrame(CanFrame* frame);

    // The request ring, as the Parts name its calls.
    void SendRtdsRequest(uint8_t command, uint8_t app, uint32_t first, uint32_t last)
    {
        m_requests.SendRtdsRequest(command, app, first, last);
    }
    void SendStreamCommand(uint8_t sub, uint8_t a, uint8_t b, uint8_t c) { m_requests.SendStreamCommand(sub, a, b, c); }
    CanFrame* PopRequestFrame(CanFrame* frame) { return m_requests.PopRequestFrame(frame); }

    // The command handlers of the buttons (public for tests, which also click them).
    void OnChooseStreamConfig();
    void OnStartStreamRead();
    void OnBrowseParseConfig();
    void OnGetStorageInfo();
    void OnPreviewEntries();
    void OnClearStorage();
    void OnReadByEntry();
    void OnReadByTime();
    void OnShowDataChart();

    // Loads a parse configuration as the browse button does after its file dialog.
    void LoadParseConfigFile(const char* path);
    void FillPreviewList(uint32_t first, uint32_t last) override;
    void ShowStorageStatus() override;
    void DecodeItems() override;

    CRtdsParseConfig& ParseConfig() { return m_config; }
    CStorageAccess& Storage() { return m_storage; }
    CStreamRead& Stream() { return m_stream; }
    bool Decoded() const { return m_decoded; }
    const std::string& LastTextFile() const { return m_lastTextFile; }
    const std::vector<uint32_t>& ItemTimes() const { return m_DataItemTime; }
    HWND ChartWindow() const { return m_chartWindow; }

    // Tests: the answers of the next file dialogs instead of asking (empty: cancelled), and where the text
    // files go (default "..\\RecordDataFile").
    static void SetDialogAnswersForTests(const std::vector<std::string>* answers);
    static void SetTextFolderForTests(const char* folder);

protected:
    void OnDrawClient(CDC* dc, int cx, int cy) override;
    void LayoutCaptionButtons();

    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnAppListChanged();
    DECLARE_MESSAGE_MAP()

private:
    // IStreamReadHost
    void AppendLog(const char* text) override;
    size_t LogLength() override;
    void ClearLog() override;
    void ShowMessage(const char* text) override;
    bool BigEndianChosen() override;
    // IStorageAccessHost
    void SetProgress(int percent) override;
    void Pause(unsigned milliseconds) override;

    void ShowLog();
    bool English() const;
    void Refuse(const RtdsRefusal& refusal);
    uint8_t AppSelection();
    uint32_t EditNumber(int id);
    bool AskFile(bool open, const char* extension, const char* name, const char* filter, const char* title,
                 std::string& path);
    void FillFieldList();
    void CloseChart();
    void ApplyEnglishTexts();

    CSkinButton m_close;
    CImageEx* m_background = nullptr;
    CRtdsRequests m_requests;
    CRtdsParseConfig m_config;
    CStreamRead m_stream;
    CStorageAccess m_storage;
    UINT_PTR m_readingFlag = 0;  // timer 0 runs (a stream read) while not 0
    CSkinListCtrl m_previewList;
    CMyGroupBox m_groups[5];
    CComboBox m_appList;
    CComboBox m_fieldList;
    MyButton m_buttons[6];
    CProgressCtrl m_progress;
    CFont m_titleFont;

    std::vector<uint32_t> m_DataItemTime;
    bool m_decoded = false;
    bool m_fieldsDecoded = false;  // the field table's values come from a decoding (not a new configuration)
    uint8_t m_fieldApp = 0;        // the app whose fields the field list shows
    std::string m_lastTextFile;
    std::string m_log;  // the stream read's log (edit 3510 shows it after each tick)
    bool m_logShown = true;
    bool m_inStreamTick = false;
    int m_ticksSinceLog = 0;
    HWND m_chartWindow = NULL;  // the history chart while it is open
};
