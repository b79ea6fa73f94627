/*
 * Gives a page window test its own folder, parent window and engine, and reads back what the
 * controls show. The configuration has to be written into the SystemFolder before Engine is
 * called, because Init gets the path of its MainConfig.txt. The control readers accept an id that
 * the dialog lacks and then return an empty text, false or an all-zero rectangle.
 */
#include "tests/pages/pagewindows.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace pagewindows {

SystemFolder::SystemFolder()
{
    static int counter = 0;
    // The process id separates test programs running at once, the counter separates folders made
    // within one program.
    m_top = "pagetest_" + std::to_string((unsigned long)::GetCurrentProcessId()) + "_" + std::to_string(counter++);
    m_folder = "./" + m_top + "/system";
    fs::create_directories(m_folder);
    m_entry = m_top + "\\system\\MainConfig.txt";
}

SystemFolder::~SystemFolder()
{
    std::error_code ec;
    // With an error code, remove_all reports a failed deletion without throwing out of the
    // destructor.
    fs::remove_all(m_top, ec);
}

void SystemFolder::Write(const std::string& name, const std::string& bytes) const
{
    // Binary mode keeps the \r\n of the configuration texts; text mode on Windows would write
    // \r\r\n.
    std::ofstream f(File(name), std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), (std::streamsize)bytes.size());
}

std::string SystemFolder::Read(const std::string& name) const
{
    std::ifstream f(File(name), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

Host::Host(int width, int height)
{
    m_window.CreateEx(0, NULL, "page host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height, NULL, NULL);
}

Host::~Host()
{
    if (m_window.m_hWnd)
        m_window.DestroyWindow();
}

std::unique_ptr<CChannelManager> Engine(const SystemFolder& folder)
{
    std::unique_ptr<CChannelManager> engine(new CChannelManager);
    engine->Init(folder.File("MainConfig.txt").c_str(), "", 1);
    return engine;
}

void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

std::string Text(HWND window)
{
    char text[512] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ItemText(HWND dialog, int id)
{
    return Text(::GetDlgItem(dialog, id));
}

bool Visible(HWND dialog, int id)
{
    HWND item = ::GetDlgItem(dialog, id);
    // Tests the control's own style bit, because IsWindowVisible would also require visible
    // parents.
    return item && (::GetWindowLongA(item, GWL_STYLE) & WS_VISIBLE) != 0;
}

RECT Place(HWND dialog, int id)
{
    RECT r = {};
    HWND item = ::GetDlgItem(dialog, id);
    if (!item)
        return r;
    ::GetWindowRect(item, &r);
    ::MapWindowPoints(NULL, dialog, (POINT*)&r, 2);
    return r;
}

}  // namespace pagewindows
