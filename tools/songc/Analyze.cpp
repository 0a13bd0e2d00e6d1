// songc analyze — placeholder until beat detection lands.
#include <cstdio>
#include "tools/songc/Commands.h"

int RunAnalyze(int, char**)
{
    std::fprintf(stderr, "error: analyze is not built yet\n");
    return 1;
}
