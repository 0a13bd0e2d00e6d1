// songc-analyze — `songc analyze` in a program of its own: beat detection needs the audio libraries, whose loading
// alone takes songc's other commands longer than their whole work and three times their memory. songc runs this
// program for `songc analyze`, with the same arguments, output and exit code.
#include "engine/Log.h"
#include "tools/songc/Commands.h"

int main(int argc, char** argv)
{
    Log::SetStderr(false);  // as songc: a failure is the command's one "error:" line
    return RunAnalyze(argc, argv);
}
