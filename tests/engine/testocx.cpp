// A stand-in control library for the registration tests: its DllRegisterServer answers TESTOCX_RESULT.
#ifdef _WIN32
#define TESTOCX_EXPORT extern "C" __declspec(dllexport) long __stdcall
#else
#define TESTOCX_EXPORT extern "C" __attribute__((visibility("default"))) long
#endif

TESTOCX_EXPORT DllRegisterServer(void)
{
    return (long)TESTOCX_RESULT;
}
