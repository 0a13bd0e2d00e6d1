// IPManager — the device's own IPv4 address, for the cross-promotion's activation text. The device's host name
// is resolved with the system's resolver on a worker thread, since a lookup may wait on the network; the answer
// is handed to the main thread through DoOnMainThread, so the caller never waits and is answered on the main
// thread, once.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class IPManager {
public:
    static constexpr std::string_view NO_IPV4_ERROR = "No network adapters with an IPv4 address in the system!";
    // The address in dotted form, or none (the error is NO_IPV4_ERROR).
    using Answer = std::function<void(std::optional<std::string> address)>;

    static void GetLocalIPAddress(Answer done);
    // Resolves `host` on the calling thread: its first IPv4 address, or none.
    static std::optional<std::string> ResolveIPv4(const std::string& host);
    // The name GetLocalIPAddress resolves: the device's own, unless a test set another (empty puts it back).
    static std::string HostName();
    static void SetHostName(std::string host);
};
