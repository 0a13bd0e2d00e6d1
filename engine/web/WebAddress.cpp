#include "engine/web/WebAddress.h"
#include <algorithm>
#include <cctype>

std::string WebAddress::Redacted(std::string_view address)
{
    const size_t scheme = address.find("://");
    if (scheme == std::string_view::npos) return std::string(address);
    std::string name(address.substr(0, scheme));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == "file") return std::string(address);

    // The authority runs to the first '/'; a password may hold '?' or '#', so the user part goes before the
    // query is cut, or a piece of the password would stay.
    const size_t hostStart = scheme + 3;
    const size_t pathStart = std::min(address.find('/', hostStart), address.size());
    std::string_view authority = address.substr(hostStart, pathStart - hostStart);
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string shown = std::string(address.substr(0, hostStart)) + std::string(authority) + std::string(address.substr(pathStart));
    const size_t cut = shown.find_first_of("?#", hostStart);
    if (cut != std::string::npos) shown.resize(cut);
    return shown;
}
