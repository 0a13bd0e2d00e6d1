// LoaderPages — gives back the library pages that only the start-up touched. Loading the libraries reads their
// relocation tables once, and their static constructors run once, all over their code: the software
// rasteriser's code generator alone has some 580 of them, and each first touch of a page maps its neighbours
// too, so some 40 MB of its code stayed resident for what ran once. Release unmaps the read-only pages of every
// loaded library; they are clean copies of the file, so a page that is used again comes straight back (from the
// page cache, as a minor fault) and only what the game goes on using stays counted against it.
#pragma once
#include <cstddef>

class LoaderPages {
public:
    // Once the libraries the game needs are loaded and started (after the GL context is made); the bytes
    // unmapped, of which only those resident were resident. TUMBLEROO_KEEP_LIBRARY_PAGES=1 keeps them all.
    static size_t ReleaseStartupPages();
};
