#pragma once
// What the framework's wrappers hold now, for the benchmarks (Wine does not count GDI objects or windows
// for GetGuiResources): the GDI handles owned by CGdiObject wrappers (Attach and CreateStockObject less
// Detach and DeleteObject; temporary wrappers do not count), and the windows bound to CWnd objects.
#include <cstddef>

long WrapperGdiObjects();
size_t WrapperWindows();
