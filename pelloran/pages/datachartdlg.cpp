/*
 * Shows one history field as a line chart in a skinned pop-up that keeps the plotted arrays
 * itself. SetParams only stores what to draw; OnInitDialog then does the work once, creating the
 * controls and the one series, building the points and passing them to PlotArrays. The other
 * handlers paint the skin and let the window be dragged by its client area.
 */
#include "pelloran/pages/datachartdlg.h"

#include "pelloran/pages/chartresource.h"
#include "pelloran/pages/chartwindowlook.h"
#include "pelloran/pages/historychartpoints.h"
#include "pelloran/shell/shelllook.h"

IMPLEMENT_DYNAMIC(CDataChartDlg, CSkinDialog)

BEGIN_MESSAGE_MAP(CDataChartDlg, CSkinDialog)
    ON_WM_LBUTTONDOWN()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDataChartDlg::CDataChartDlg(CWnd* parent) : CSkinDialog(IDD, parent) {}

CDataChartDlg::~CDataChartDlg()
{
    ShellLook::ReleasePicture(m_background);
}

const char* CDataChartDlg::Title(bool english)
{
    return english ? "DataChart" : "数据图表";
}

void CDataChartDlg::SetParams(const RTDSAPPINFO* apps, RTDSDATAINFO* fields, uint32_t firstEntry, uint32_t lastEntry,
                              uint8_t appIndex, uint8_t fieldIndex, const char* title, bool littleEndian)
{
    m_apps = apps;
    m_fields = fields;
    m_firstEntry = firstEntry;
    m_lastEntry = lastEntry;
    m_appIndex = appIndex;
    m_fieldIndex = fieldIndex;
    // A null title becomes an empty one, because a std::string must not be assigned a null
    // pointer.
    m_title = title ? title : "";
    m_littleEndian = littleEndian;
}

BOOL CDataChartDlg::OnInitDialog()
{
    // The window takes the client size of its parent (the reader), keeping its place, and is centred.
    m_size = ChartWindowLook::ParentClientSize(this, m_pParentWnd);
    CSkinDialog::OnInitDialog();
    CenterWindow();
    CRect client;
    GetClientRect(&client);

    m_background = ShellLook::LoadPicture(".\\res\\page-bk\\BK.jpg");
    m_close.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 39, 20), this, IDCANCEL);
    m_close.SetBackImage("res\\Button\\btn_close_normal.png", "res\\Button\\btn_close_highlight.png",
                         "res\\Button\\btn_close_down.png", "res\\Button\\btn_close_normal.png");
    m_close.SetSize(39, 20);
    m_close.SetParentBackDC(GetBackDC());

    m_chart.Create(CRect(0, 25, client.Width() - 5, client.Height()), this, IDC_DATACHART_CHART);
    ChartWindowLook::SetChartLook(m_chart);
    CChartSeries* series = m_chart.Series(m_chart.AddSeries(CChartSeries::kLine));
    series->SetColor(0xFF0000);
    series->SetTitle(m_title.c_str());
    series->SetVerticalAxis(CChartSeries::kLeftAxis);
    m_chart.LeftAxis().SetTitle(m_title.c_str());

    if (m_apps && m_fields)
        CHistoryChartPoints::Build(&m_apps[m_appIndex], &m_fields[m_fieldIndex], m_firstEntry, m_lastEntry,
                                   m_littleEndian, m_x, m_y);
    // Series 0 is the one added above. Without tables m_x and m_y are still empty, so the curve
    // has no points.
    PlotArrays(m_x.data(), m_y.data(), m_x.size(), 0);

    // The button was created at the left edge and moves to the right one here: a client 600 wide
    // puts it at x = 560. SWP_NOSIZE makes the two zero sizes ignored.
    m_close.SetWindowPos(NULL, client.Width() - 40, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CDataChartDlg::PlotArrays(const double* x, const double* y, size_t count, int series)
{
    CChartSeries* target = m_chart.Series(series);
    if (!target)
        return;
    // Clearing first makes a call replace the curve instead of extending it. Note that AddArray
    // takes y before x.
    target->Clear();
    target->AddArray(count, y, x);
}

BOOL CDataChartDlg::PreTranslateMessage(MSG* msg)
{
    // Returning TRUE swallows the key before the dialog handling sees it; otherwise Escape would
    // reach OnCancel and destroy the window, and Space could press a focused close button.
    if (msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE || msg->wParam == VK_SPACE))
        return TRUE;
    return CSkinDialog::PreTranslateMessage(msg);
}

void CDataChartDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // A press on the caption is posted in place of the client press, so Windows starts moving the
    // window as if its title bar were held.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CSkinDialog::OnLButtonDown(flags, point);
}

HBRUSH CDataChartDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_STATIC && wnd)
        return ShellLook::TransparentStatic(GetBackDC(), this, dc, wnd, RGB(0, 0, 0));
    return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CDataChartDlg::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
}
