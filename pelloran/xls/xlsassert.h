#pragma once
// Broken preconditions of the workbook component are programming errors: they are reported with the
// condition's text and the call goes on with its failure result (nothing aborts, nothing is thrown).

namespace Xls {

typedef void (*AssertionHandler)(const char* condition);

// Reports a failed condition: to the installed handler, else to standard error (a debugger's output
// window on Windows).
void AssertionFailed(const char* condition);

// Installs a handler (tests record the condition); null restores the default. Returns the previous one.
AssertionHandler SetAssertionHandler(AssertionHandler handler);

}  // namespace Xls

#define XLS_CHECK(cond) ((cond) ? true : (::Xls::AssertionFailed(#cond), false))
