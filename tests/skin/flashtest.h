/*
 * Loads the DLL that lies beside the running program and calls its exports by name, looked up
 * afresh each time. Load must succeed first, as the other calls go straight through the module it
 * sets. The destructor takes the registration away but leaves the module loaded, so the DLL's
 * record and counters outlive one object.
 */
#pragma once
// The Flash host tests' stand-in player (flashtestcontrol.dll beside the test program): its registration
// under the player's class id in this Wine prefix, and what it recorded.
#include <windows.h>

#include <string>

class FlashTestPlayer {
public:
    ~FlashTestPlayer()
    {
        if (m_module)
            Unregister();
    }
    bool Load()
    {
        if (m_module)
            return true;
        char path[MAX_PATH];
        ::GetModuleFileNameA(NULL, path, MAX_PATH);
        std::string dll = path;
        dll = dll.substr(0, dll.rfind('\\') + 1) + "flashtestcontrol.dll";
        m_module = ::LoadLibraryA(dll.c_str());
        return m_module && Get("DllRegisterServer") && Get("FlashTest_Calls");
    }
    HRESULT Register() { return Call<HRESULT(WINAPI*)()>("DllRegisterServer")(); }
    HRESULT Unregister() { return Call<HRESULT(WINAPI*)()>("DllUnregisterServer")(); }
    std::string Calls()
    {
        auto calls = Call<int(WINAPI*)(char*, int)>("FlashTest_Calls");
        // The first call only measures: "lbutton\n" gives 8, so the buffer takes 9 with the
        // terminator, which is cut off again below.
        std::string text((size_t)calls(NULL, 0) + 1, '\0');
        calls(&text[0], (int)text.size());
        text.resize(text.size() - 1);
        return text;
    }
    void Clear() { Call<void(WINAPI*)()>("FlashTest_Clear")(); }
    LONG Objects() { return Call<LONG(WINAPI*)()>("FlashTest_Objects")(); }
    LONG References() { return Call<LONG(WINAPI*)()>("FlashTest_References")(); }
    HWND LastWindow() { return Call<HWND(WINAPI*)()>("FlashTest_LastWindow")(); }

private:
    FARPROC Get(const char* name) const { return ::GetProcAddress(m_module, name); }
    template <class F>
    F Call(const char* name) const
    {
        return (F)(void*)Get(name);
    }
    HMODULE m_module = NULL;
};
