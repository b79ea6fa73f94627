/*
 * Lays out a static board of labels, fields, lamps and check boxes in OnInitDialog, which is all
 * the page does after InitPage has stored its inputs. The text tables at the top supply the
 * captions, and the row index sets the height at which a caption and its control appear. No
 * pointer to a control is kept, so live values would first need members to hold them.
 */
#include "pelloran/customer/customizedlg_1_2.h"

#include "pelloran/customer/customerresource.h"

IMPLEMENT_DYNAMIC(CCustomizeDlg_1_2, CCustomerPage)

namespace {

// Entry i of this list and of the next share a line on the page, 35 pixels per entry. Both must
// keep nine entries to match the loops.
const char* const kPackRows[9] = {"计算电压", "系统电流", "最高单体电压", "最高单体模组", "最高模组电压",
                                  "最高电压模组", "最高温度", "硬件版本", "厂商编号"};
const char* const kExtremeRows[9] = {"采样总压", "模组压差", "最低单体电压", "最低单体模组", "最低模组电压",
                                     "最低电压模组", "最高温度模组", "软件版本", "设备"};
// From entry 1 on, the two alarm lists name the first and second level of the same condition, so
// their order must stay matched. Entry 0 pairs two separate faults.
const char* const kLevelOne[11] = {"硬件故障", "总压高一级报警", "单体高一级报警", "单体低一级报警",
                                   "模组高一级报警", "模组底一级报警", "压差大一级报警", "温度高一级报警",
                                   "电流大一级报警", "漏电快一级报警", "容量低一级报警"};
const char* const kLevelTwo[11] = {"内网通讯故障", "总压高二级报警", "单体高二级报警", "单体低二级报警",
                                   "模组高二级报警", "模组底二级报警", "压差大二级报警", "温度高二级报警",
                                   "电流大二级报警", "漏电快二级报警", "容量低二级报警"};

}  // namespace

CCustomizeDlg_1_2::CCustomizeDlg_1_2() : CCustomerPage(IDD, "BK-customize_1_2.jpg", 12) {}

void CCustomizeDlg_1_2::InitPage(int, CChannelManager* engine, const char* folder, const char* title)
{
    Keep(engine, folder, 99, title);
}

BOOL CCustomizeDlg_1_2::OnInitDialog()
{
    CCustomerPage::OnInitDialog();
    m_controls.Attach(this, GetBackDC(), IDC_CUS1_FIRST_RUNTIME);
    // Positions are fixed: controls beyond a small window's client area are clipped, not moved.
    for (int i = 0; i < 9; ++i) {
        m_controls.Label(kPackRows[i], 35, 40 + 35 * i, 100, 35, SS_RIGHT);
        m_controls.ValueField(145, 40 + 35 * i, 80, 30);
    }
    // The tenth row of the left column: 40 + 35 * 9 = 355, which the fixed positions of the lamp
    // and check box below follow.
    m_controls.Label("强控均衡", 35, 40 + 35 * 9, 100, 35, SS_RIGHT);
    m_controls.Indicator(150, 360);
    m_controls.CheckBox(185, 355);
    for (int i = 0; i < 9; ++i) {
        m_controls.Label(kExtremeRows[i], 255, 40 + 35 * i, 100, 35, SS_RIGHT);
        m_controls.ValueField(365, 40 + 35 * i, 80, 30);
    }
    const char* const fansLeft[3] = {"风扇1", "风扇2", "强控风扇"};
    for (int i = 0; i < 3; ++i) {
        m_controls.Label(fansLeft[i], 35, 450 + 35 * i, 100, 35, SS_RIGHT);
        m_controls.Indicator(150, 455 + 35 * i);
        m_controls.CheckBox(185, 450 + 35 * i);
    }
    const char* const fansRight[2] = {"风扇3", "风扇4"};
    for (int i = 0; i < 2; ++i) {
        m_controls.Label(fansRight[i], 255, 450 + 35 * i, 100, 35, SS_RIGHT);
        m_controls.Indicator(370, 455 + 35 * i);
        m_controls.CheckBox(405, 450 + 35 * i);
    }
    for (int i = 0; i < 11; ++i) {
        m_controls.Label(kLevelOne[i], 535, 40 + 35 * i, 120, 35, SS_RIGHT);
        m_controls.Indicator(685, 45 + 35 * i);
        m_controls.Label(kLevelTwo[i], 735, 40 + 35 * i, 120, 35, SS_RIGHT);
        m_controls.Indicator(885, 45 + 35 * i);
    }
    return TRUE;
}
