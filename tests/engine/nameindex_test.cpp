// The name index stays true to the table under it when the names are rewritten (a shared table loaded
// again by another process): every lookup gives what a search in table order gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pelloran/engine/nameindex.h"
#include "tests/engine/testutil.h"

using namespace enginetest;

namespace {

struct Record {
    uint32_t before;
    char name[12];
    uint32_t after;
};

void Load(std::vector<Record>& table, const std::vector<const char*>& names)
{
    for (size_t i = 0; i < table.size(); ++i) {
        memset(table[i].name, 0, sizeof table[i].name);
        strncpy(table[i].name, names[i], sizeof table[i].name);  // a full field has no NUL
    }
}

int Linear(const std::vector<Record>& table, const char* name)
{
    for (size_t i = 0; i < table.size(); ++i)
        if (std::string(table[i].name, strnlen(table[i].name, sizeof table[i].name)) == name)
            return (int)i;
    return -1;
}

TEST(NameIndex, LookupsAfterAReloadWithOtherNamesGiveTheTableOrderAnswer)
{
    struct Case {
        const char* what;
        std::vector<const char*> reload;
        std::vector<const char*> lookups;
        uint32_t rebuilds;  // lookups that had to build the index again
    } cases[] = {
        {"same names", {"a", "b", "c", "d"}, {"a", "b", "c", "d", "x"}, 0},
        {"names moved", {"d", "c", "b", "a"}, {"a", "b", "c", "d"}, 2},  // b and c hash where they were
        {"a name gone, a new one", {"a", "b", "new", "d"}, {"c", "new", "d"}, 1},
        {"a duplicate after the old one", {"b", "a", "a", "c"}, {"a", "b", "c", "d"}, 2},
        {"a name of the whole field", {"a", "twelve-chars", "c", "d"}, {"twelve-chars", "twelve-char", "b"}, 1},
        {"all renamed", {"w", "x", "y", "z"}, {"a", "b", "c", "d", "w", "x", "y", "z"}, 1},
    };
    for (const Case& c : cases) {
        std::vector<Record> table(4);
        Load(table, {"a", "b", "c", "d"});
        CNameIndex index;
        index.Build(table[0].name, sizeof(Record), sizeof table[0].name, (uint32_t)table.size());
        Load(table, c.reload);
        for (const char* name : c.lookups) {
            int found = index.Find(name);
            EXPECT_EQ(Linear(table, name), found) << c.what << ": " << name;
            if (found >= 0)
                EXPECT_EQ(0, strncmp(table[found].name, name, sizeof table[found].name)) << c.what << ": " << name;
        }
        // Asked again, every name is found straight from the index.
        uint32_t rebuilt = index.Rebuilds();
        for (const char* name : c.lookups)
            EXPECT_EQ(Linear(table, name), index.Find(name)) << c.what << ": " << name;
        EXPECT_EQ(rebuilt, index.Rebuilds()) << c.what;
        EXPECT_LE(rebuilt, c.rebuilds) << c.what;
    }
}

TEST(NameIndex, AnAbsentNameBuildsNothing)
{
    std::vector<Record> table(3);
    Load(table, {"a", "b", "c"});
    CNameIndex index;
    index.Build(table[0].name, sizeof(Record), sizeof table[0].name, 3);
    for (int k = 0; k < 100; ++k)
        EXPECT_EQ(-1, index.Find("absent"));
    EXPECT_EQ(0u, index.Rebuilds());
}

// Through the engine: a second engine parses another configuration into the same shared block, as
// SarnTest does with the live table; the first engine's lookups follow.
TEST(NameIndex, TheEngineFindsSignalsAfterTheSharedTableIsLoadedAgain)
{
    auto config = [](const char* a, const char* b, const char* c) {
        return ChannelLine("Pack", "00000100", 1, "00000000", "RECV", 0, "G") + SignalLine(a, "UINT8", "", 8) +
               SignalLine(b, "UINT8", "", 8) + SignalLine(c, "UINT8", "", 8) + "@end\r\n";
    };
    TempDir dir;
    WriteFile(dir.File("one.txt"), config("volt", "temp", "soc"));
    WriteFile(dir.File("two.txt"), config("soc", "volt", "cur"));
    std::string table = UniqueTableName();
    CChannelManager live;
    live.Init(dir.File("one.txt").c_str(), table.c_str(), 1);
    ASSERT_EQ(1, live.IsShared());
    ASSERT_EQ(2, live.FindSignal("soc"));
    CChannelManager reloader;
    reloader.Init(dir.File("two.txt").c_str(), table.c_str(), 0);
    ASSERT_EQ(1, reloader.IsShared());
    struct {
        const char* name;
        int index;
    } lookups[] = {{"soc", 0}, {"volt", 1}, {"cur", 2}, {"temp", -1}};
    for (const auto& l : lookups)
        EXPECT_EQ(l.index, live.FindSignal(l.name)) << l.name;
}

}  // namespace
