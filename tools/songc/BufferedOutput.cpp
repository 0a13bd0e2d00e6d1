/*
 * Copies text of any length into a fixed buffer piece by piece, writing the buffer to the stream
 * whenever it is full.
 */
#include "tools/songc/BufferedOutput.h"

#include <algorithm>
#include <cstring>

void BufferedOutput::WriteAcross(std::string_view text)
{
    while (!text.empty()) {
        if (mUsed == BUFFER_SIZE) Flush();
        const size_t part = std::min(text.size(), BUFFER_SIZE - mUsed);
        std::memcpy(mBuffer + mUsed, text.data(), part);
        mUsed += part;
        text.remove_prefix(part);
    }
}

void BufferedOutput::Flush()
{
    if (mUsed > 0) std::fwrite(mBuffer, 1, mUsed, mStream);
    mUsed = 0;
}
