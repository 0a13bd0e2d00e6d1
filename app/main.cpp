// tumbleroo — the game's executable. The window, renderer and sound device are being built; for now this
// entry point says what it can do, so ./scripts/play stays honest.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: tumbleroo [--help]\n");
            return 0;
        }
    std::printf("tumbleroo %s: the engine, content and game libraries build and pass their tests;\n"
                "the window and the playable run are not built yet, so there is nothing to play.\n",
                TUMBLEROO_VERSION);
    return 0;
}
