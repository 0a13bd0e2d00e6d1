#include "engine/web/WebAddress.h"
#include <gtest/gtest.h>

TEST(WebAddress, RedactedDropsCredentialsQueryAndFragmentOfNetworkAddressesOnly)
{
    struct Case { const char* name; const char* address; const char* shown; };
    const Case CASES[] = {
        {"plain address", "https://cdn.example.test/songs/a.mp3", "https://cdn.example.test/songs/a.mp3"},
        {"user and password", "https://user:hunter2@cdn.example.test/a.mp3", "https://cdn.example.test/a.mp3"},
        {"user only", "http://user@cdn.example.test:8080/a.mp3", "http://cdn.example.test:8080/a.mp3"},
        {"'@' inside the password", "http://user:p@ss@cdn.example.test/a", "http://cdn.example.test/a"},
        {"'#' and '?' inside the password", "http://user:p#s?s@cdn.example.test/a", "http://cdn.example.test/a"},
        {"query", "https://cdn.example.test/a.mp3?token=abc&sig=def", "https://cdn.example.test/a.mp3"},
        {"fragment", "https://cdn.example.test/a.mp3#t=10", "https://cdn.example.test/a.mp3"},
        {"all of them", "https://u:p@cdn.example.test/a.mp3?key=k#f", "https://cdn.example.test/a.mp3"},
        {"no path, query", "https://u:p@cdn.example.test?key=k", "https://cdn.example.test"},
        {"'@' in the path is no user", "https://cdn.example.test/by@me/a.mp3?k=1", "https://cdn.example.test/by@me/a.mp3"},
        {"other scheme", "FTP://u:p@files.example.test/a?k", "FTP://files.example.test/a"},
        {"file address shown whole", "file:////storage/Music/Mix #2?.mp3", "file:////storage/Music/Mix #2?.mp3"},
        {"file address, upper case", "FILE:///data/a#b.mp3", "FILE:///data/a#b.mp3"},
        {"plain path shown whole", "/storage/Music/a#1.mp3", "/storage/Music/a#1.mp3"},
        {"packaged name", "song1.bin", "song1.bin"},
        {"empty", "", ""},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WebAddress::Redacted(c.address), c.shown);
    }
}
