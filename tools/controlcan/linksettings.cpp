/*
 * Builds the settings in layers, each over the last: built-in defaults, the ini file in the
 * module's folder, then VBUS_PORT for the port alone.
 */
#include "tools/controlcan/linksettings.h"

#include <cstdlib>
#include <cstring>

#include "tools/vbus/vbuswire.h"

CLinkSettings CLinkSettings::Load(HMODULE module)
{
    CLinkSettings s;
    s.port = vbus::kDefaultPort;
    lstrcpynA(s.host, "127.0.0.1", sizeof s.host);
    s.openTimeoutMs = 1000;

    char ini[MAX_PATH];
    DWORD n = GetModuleFileNameA(module, ini, MAX_PATH);
    // A result of MAX_PATH means the path was cut short, so the ini file is then skipped.
    if (n > 0 && n < MAX_PATH) {
        char* slash = strrchr(ini, '\\');
        char* slash2 = strrchr(ini, '/');
        if (slash2 > slash)
            slash = slash2;
        // The 16 covers the slash, the 14 characters of the file name and the terminator.
        if (slash && (size_t)(slash - ini) + 16 < sizeof ini) {
            lstrcpyA(slash + 1, "ControlCAN.ini");
            if (GetFileAttributesA(ini) != INVALID_FILE_ATTRIBUTES) {
                // A number outside 1 to 65535 leaves the default port in force.
                UINT port = GetPrivateProfileIntA("VirtualBus", "Port", s.port, ini);
                if (port > 0 && port < 65536)
                    s.port = (USHORT)port;
                GetPrivateProfileStringA("VirtualBus", "Host", s.host, s.host, sizeof s.host, ini);
                s.openTimeoutMs = GetPrivateProfileIntA("VirtualBus", "OpenTimeoutMs", s.openTimeoutMs, ini);
            }
        }
    }

    char env[16];
    DWORD len = GetEnvironmentVariableA("VBUS_PORT", env, sizeof env);
    if (len > 0 && len < sizeof env) {
        long port = strtol(env, nullptr, 10);
        if (port > 0 && port < 65536)
            s.port = (USHORT)port;
    }
    return s;
}
