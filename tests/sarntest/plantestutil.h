#pragma once
// Helpers of the test-plan tests. The whole program runs in a scratch folder (PLAN_SCRATCH, emptied of
// plan files at start) into which the committed fixtures are copied, because plan files are named
// relative to the working folder. Literals of these tests are GBK in both builds.
#include <string>

// Writes bytes to a file of the scratch folder (relative name).
void WritePlanFile(const std::string& name, const std::string& bytes);
std::string ReadPlanFile(const std::string& name);
void RemovePlanFile(const std::string& name);
bool MakeFolder(const std::string& name);

// Runs `fn` and returns what it printed on the standard output.
template <typename Fn>
std::string Printed(Fn fn);

#include <cstdio>
#include <gtest/gtest.h>

template <typename Fn>
std::string Printed(Fn fn)
{
    fflush(stdout);
    testing::internal::CaptureStdout();
    fn();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
