/*
 * Helpers for the devsim tests that write and read files in binary mode, so that bytes such as CR
 * LF stay as they are, and turn UTF-8 text into GBK.
 */
#include "tests/devsim/testfiles.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/devsim/textcodec.h"

std::string TempFolder::Write(const std::string& name, const std::string& text) const
{
    std::string path = Path() + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out << text;
    return path;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string Gbk(const std::string& utf8)
{
    std::string gbk;
    textcodec::Utf8ToGbk(utf8, &gbk);
    return gbk;
}
