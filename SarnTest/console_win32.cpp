#include "SarnTest/console.h"

#include <windows.h>

int SetStdoutTextAttribute(uint16_t attribute)
{
    return SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), attribute) ? 1 : 0;
}
