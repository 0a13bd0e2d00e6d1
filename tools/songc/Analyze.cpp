// songc analyze — placeholder until beat detection lands.
#include <cstdio>
#include "tools/songc/Commands.h"
#include "tools/songc/ContentInput.h"

int RunAnalyze(int argc, char** argv)
{
    if (WantsHelp(argc, argv)) {
        std::fputs("usage: songc analyze ...\n\nDetects the beats of an audio file. Not built yet.\n", stdout);
        return 0;
    }
    std::fprintf(stderr, "error: analyze is not built yet\n");
    return 1;
}
