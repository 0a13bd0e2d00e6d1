// songc analyze — runs songc-analyze, installed beside songc, in this process's place (see analyze/main.cpp).
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "tools/songc/Commands.h"
#include "tools/songc/ContentInput.h"

namespace {

constexpr const char* ANALYZE_PROGRAM = "songc-analyze";

// The folder of the running songc, "" when it cannot be told.
std::string OwnFolder()
{
    char path[4096];
    const ssize_t size = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (size <= 0) return "";
    const std::string self(path, static_cast<size_t>(size));
    const size_t slash = self.find_last_of('/');
    return slash == std::string::npos ? "" : self.substr(0, slash + 1);
}

} // namespace

int LaunchAnalyze(int argc, char** argv)
{
    const std::string folder = OwnFolder();
    if (folder.empty()) return ReportFailure(std::string("cannot find ") + ANALYZE_PROGRAM + ": the path of songc is unknown");
    const std::string program = folder + ANALYZE_PROGRAM;
    std::vector<char*> arguments;
    arguments.push_back(const_cast<char*>(program.c_str()));
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    std::fflush(stdout);
    ::execv(program.c_str(), arguments.data());
    return ReportFailure("cannot run " + program + ": " + std::strerror(errno));  // execv returns only on failure
}
