// The program entry of a framework application. Linked into the program itself (not the library) so
// that the C runtime's startup finds it; see framework/CMakeLists.txt.
#include "framework/winapp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow)
{
    return AfxWinMain(instance, previous, cmdLine, cmdShow);
}
