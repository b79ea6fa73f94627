#pragma once
// Tests that need a second process start their own program again with other arguments.
#include <string>

namespace testsupport {

// Call first thing in main() with argv[0].
void SetSelfPath(const char* argv0);

// Starts this test program with `args` (already quoted where needed), waits up to a minute and
// returns its exit code, or -1 when it could not be started or did not end.
int RunSelf(const std::string& args);

// Starts `commandLine` in `workDir` with its standard input read from `inputFile` and its standard
// output and error written to `outputFile`, waits up to `timeoutMs` and returns its exit code, or -1
// when it could not be started or did not end (it is then ended).
int RunProgram(const std::string& commandLine, const std::string& workDir, const std::string& inputFile,
               const std::string& outputFile, unsigned timeoutMs = 60000);

}  // namespace testsupport
