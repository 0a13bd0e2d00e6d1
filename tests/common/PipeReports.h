// PipeReports — the crash tests' count of what a forked writer reported: one byte per step it finished.
#pragma once
#include <unistd.h>

// Blocks until `count` bytes came through or the writer went away; the number read.
inline int ReadBytes(int fd, int count)
{
    int got = 0;
    char byte = 0;
    while (got < count && read(fd, &byte, 1) == 1) ++got;
    return got;
}
