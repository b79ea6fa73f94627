/*
 * Sets up a customer page that is only the base page's frame and picture.
 */
#include "pelloran/customer/customizedlg_2_2.h"

IMPLEMENT_DYNAMIC(CCustomizeDlg_2_2, CCustomerPage)

CCustomizeDlg_2_2::CCustomizeDlg_2_2() : CCustomerPage(IDD, "BK-customize_2_2.jpg", 12) {}

void CCustomizeDlg_2_2::InitPage(int, CChannelManager* engine, const char* folder, const char* title)
{
    Keep(engine, folder, 99, title);
}
