/*
 * Gives the plan tests raw file access and moves the whole program into the scratch folder. The
 * environment is registered during static initialisation, so its SetUp runs before the first test.
 * It makes the folder, changes into it and then copies the fixtures, so that relative names land
 * there from then on.
 */
#include "tests/sarntest/plantestutil.h"

#include <cstdio>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <direct.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool ChangeFolder(const char* path)
{
#ifdef _WIN32
    return _chdir(path) == 0;
#else
    return chdir(path) == 0;
#endif
}

std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.append(chunk, n);
    fclose(f);
    return bytes;
}

class ScratchFolder : public testing::Environment {
public:
    void SetUp() override
    {
        // The result is ignored because the folder may exist from an earlier run; the change of
        // folder below is the step that must succeed.
        MakeFolder(PLAN_SCRATCH);
        ASSERT_TRUE(ChangeFolder(PLAN_SCRATCH));
        for (const char* name : {"full.ini", "partial.ini", "nosection.ini"})
            WritePlanFile(name, ReadBytes(std::string(PLAN_FIXTURES) + "/" + name));
    }
};

testing::Environment* const scratch = testing::AddGlobalTestEnvironment(new ScratchFolder);

}  // namespace

void WritePlanFile(const std::string& name, const std::string& bytes)
{
    FILE* f = fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

std::string ReadPlanFile(const std::string& name)
{
    return ReadBytes(name);
}

void RemovePlanFile(const std::string& name)
{
    remove(name.c_str());
}

bool MakeFolder(const std::string& name)
{
#ifdef _WIN32
    return _mkdir(name.c_str()) == 0;
#else
    return mkdir(name.c_str(), 0755) == 0;
#endif
}
