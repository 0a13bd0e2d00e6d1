#include "game/services/IPManager.h"

#include <mutex>
#include <thread>
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include "game/core/DoOnMainThread.h"
#include "platform/DeviceInfo.h"

namespace {
std::mutex sHostMutex;
std::string sHostName;
}

void IPManager::GetLocalIPAddress(Answer done)
{
    if (!done) return;
    // Detached: a lookup cannot be cancelled, and nothing waits for it. The worker holds only its own copies;
    // the caller's answer runs on the main thread.
    std::thread([host = HostName(), done = std::move(done)]() mutable {
        std::optional<std::string> address = ResolveIPv4(host);
        DoOnMainThread::QueueOnMainThread([done = std::move(done), address = std::move(address)]() mutable {
            done(std::move(address));
        });
    }).detach();
}

std::optional<std::string> IPManager::ResolveIPv4(const std::string& host)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;       // one entry per address, not one per socket type
    addrinfo* found = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return std::nullopt;
    std::optional<std::string> address;
    for (const addrinfo* entry = found; entry && !address; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || !entry->ai_addr) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        if (inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text)) address = text;
    }
    freeaddrinfo(found);
    return address;
}

std::string IPManager::HostName()
{
    {
        std::lock_guard lock(sHostMutex);
        if (!sHostName.empty()) return sHostName;
    }
    return DeviceInfo::Name();
}

void IPManager::SetHostName(std::string host)
{
    std::lock_guard lock(sHostMutex);
    sHostName = std::move(host);
}
