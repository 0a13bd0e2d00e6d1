// WebAddress — an address as a log line may show it. A user name, a password, a query or a fragment may carry a
// key, so a network address is shown without them; a file address or a plain path is a raw path (its '?' and
// '#' belong to the file name) and is shown whole.
#pragma once
#include <string>
#include <string_view>

class WebAddress {
public:
    // "https://user:pw@host/a/b?key=1#top" gives "https://host/a/b".
    static std::string Redacted(std::string_view address);
};
