// BufferedOutput — text written to a C stream through one fixed buffer: a long output costs a write call every
// 64 KB, not one per piece, and never a copy of the whole text.
#pragma once
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

class BufferedOutput {
public:
    static constexpr size_t BUFFER_SIZE = 64 * 1024;

    explicit BufferedOutput(std::FILE* stream) : mStream(stream) {}
    BufferedOutput(const BufferedOutput&) = delete;
    BufferedOutput& operator=(const BufferedOutput&) = delete;
    ~BufferedOutput() { Flush(); }

    void Write(std::string_view text)
    {
        if (text.size() <= BUFFER_SIZE - mUsed) {  // nearly always: the pieces are short
            std::memcpy(mBuffer + mUsed, text.data(), text.size());
            mUsed += text.size();
            return;
        }
        WriteAcross(text);
    }
    void Write(char c)
    {
        if (mUsed == BUFFER_SIZE) Flush();
        mBuffer[mUsed++] = c;
    }
    void Flush();

private:
    void WriteAcross(std::string_view text);

    std::FILE* mStream;
    size_t mUsed = 0;
    char mBuffer[BUFFER_SIZE];
};
