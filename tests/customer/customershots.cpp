/*
 * Puts a live device window on the screen and copies its pixels to an image file. Open must
 * succeed first, because Run pumps the harness it started and Capture dereferences the window it
 * made. Capture pumps through Run before copying, so frames and messages handled in that time
 * still reach the picture.
 */
#include "tests/customer/customershots.h"

#include <cstdio>
#include <fstream>

#include "framework/image.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "tests/devicewindow/windowtest.h"

namespace dwtest {

bool ShotWindow::Open(IDevicePages* pages)
{
    if (!m_harness.StartCan(0, 1, 0, 0)) {
        fprintf(stderr, "the CAN source did not start\n");
        return false;
    }
    Window = new CServerDlg(NULL);
    Window->SetSystemPath(SystemOf("ServerConfig.txt").c_str());
    Window->SetAddress(1);
    Window->SetPages(pages);
    if (!Window->Create(IDD_SERVER_DIALOG, CWnd::GetDesktopWindow()))
        return false;
    Window->SetWindowText("Server_1_0");
    Window->MoveWindow(0, 0, Window->WindowWidth(), Window->WindowHeight());
    Window->ShowWindow(SW_SHOW);
    m_harness.Road.AttachWindow(0, Window);
    return true;
}

bool ShotWindow::Run(DWORD ms, const std::function<bool()>& done)
{
    if (done)
        return PumpRoadUntil(m_harness.Road, done, ms);
    // The predicate never holds, so this pumps for the whole time.
    PumpRoadUntil(m_harness.Road, [] { return false; }, ms);
    return true;
}

bool ShotWindow::Capture(const std::string& path)
{
    Window->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Run(300);
    CRect rc;
    Window->GetWindowRect(&rc);
    CImage image;
    if (!image.Create(rc.Width(), rc.Height(), 24))
        return false;
    // The screen's own pixels are copied, so anything lying over the window is copied too.
    HDC screen = ::GetDC(NULL);
    HDC dc = image.GetDC();
    ::BitBlt(dc, 0, 0, rc.Width(), rc.Height(), screen, rc.left, rc.top, SRCCOPY);
    image.ReleaseDC();
    ::ReleaseDC(NULL, screen);
    const bool saved = image.Save(path.c_str()) == S_OK;
    printf("%s %s\n", saved ? "saved" : "FAILED", path.c_str());
    return saved;
}

std::string SystemOf(const std::string& serverConfig)
{
    std::ifstream in(serverConfig);
    std::string line;
    std::getline(in, line);
    // Without a colon the whole line is returned; a file that cannot be read gives an empty
    // string.
    return line.substr(0, line.find(':'));
}

}  // namespace dwtest
