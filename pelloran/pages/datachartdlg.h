#pragma once
// CDataChartDlg: the flash-history reader's chart pop-up (template 749): one data field of the history the
// reader has read and decoded, its values against their point numbers 1, 2, 3 ... as one series
// (CHistoryChartPoints builds the points once, when the window opens; the curve does not change after).
//
// The reader's chart command, on the GUI thread: construct (no parent), SetParams, Create(IDD_DATACHART,
// reader window), centre, title by the English flag ("DataChart" / "数据图表", found again by it), show.
// Modeless; Cancel or the close button destroy it and the object deletes itself. Enter, Escape and Space
// do nothing. The tables stay the reader's; it keeps them alive while the pop-up is open.
#include <string>
#include <vector>

#include "pelloran/controls/chartctrl.h"
#include "pelloran/tools/rtdsappinfo.h"
#include "pelloran/tools/rtdsdatainfo.h"
#include "skinui/skinbutton.h"
#include "skinui/skindialog.h"

class CImageEx;

class CDataChartDlg : public CSkinDialog {
    DECLARE_DYNAMIC(CDataChartDlg)
public:
    enum { IDD = 749 };

    explicit CDataChartDlg(CWnd* parent = NULL);
    ~CDataChartDlg() override;

    // Before Create: the reader's app and field tables (not owned; `appIndex` and `fieldIndex` index them,
    // the field index counted in the whole field table), the read range, the field's name as the title,
    // and the parse configuration's byte order (values are made as the text export makes them).
    void SetParams(const RTDSAPPINFO* apps, RTDSDATAINFO* fields, uint32_t firstEntry, uint32_t lastEntry,
                   uint8_t appIndex, uint8_t fieldIndex, const char* title, bool littleEndian);

    static const char* Title(bool english);

    void PlotArrays(const double* x, const double* y, size_t count, int series);
    CChartCtrl& Chart() { return m_chart; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void PostNcDestroy() override { delete this; }
    void OnCancel() override { DestroyWindow(); }
    void OnOK() override {}

protected:
    void OnDrawClient(CDC* dc, int cx, int cy) override;
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

private:
    CImageEx* m_background = nullptr;
    CSkinButton m_close;
    CChartCtrl m_chart;
    const RTDSAPPINFO* m_apps = nullptr;
    RTDSDATAINFO* m_fields = nullptr;
    uint32_t m_firstEntry = 0;
    uint32_t m_lastEntry = 0;
    uint8_t m_appIndex = 0;
    uint8_t m_fieldIndex = 0;
    std::string m_title;
    bool m_littleEndian = false;
    std::vector<double> m_x;
    std::vector<double> m_y;
};
