// LocalHttpServer — a tiny HTTP/1.1 server on 127.0.0.1 (an ephemeral port) for tests of web requests. Each
// route answers with a status and body, optionally slowly, after a delay, or cut short. Every wait is
// bounded and Stop (or the destructor) ends all connections.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        std::string extraHeaders;               // each line ending in "\r\n"
        double delayBeforeHeaders = 0.0;        // seconds of silence before the answer
        size_t cutAfter = SIZE_MAX;             // close after this many body bytes (Content-Length stays full)
        size_t chunkBytes = 0;                  // send the body in pieces of this size ...
        double chunkPause = 0.0;                // ... with this pause between them
    };

    static Route Answer(int status, std::string body)
    {
        Route route;
        route.status = status;
        route.body = std::move(body);
        return route;
    }
    static Route Delayed(double seconds, std::string body)
    {
        Route route = Answer(200, std::move(body));
        route.delayBeforeHeaders = seconds;
        return route;
    }
    // One byte every `pause` seconds: never stalled, never finished soon.
    static Route Dripping(std::string body, double pause)
    {
        Route route = Answer(200, std::move(body));
        route.chunkBytes = 1;
        route.chunkPause = pause;
        return route;
    }

    LocalHttpServer()
    {
        mListen = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);     // never reachable from outside the machine
        address.sin_port = 0;
        bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(mListen, 16);
        socklen_t length = sizeof address;
        getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        mAcceptThread = std::thread([this] { AcceptLoop(); });
    }
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void SetRoute(const std::string& path, Route route)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mRoutes[path] = std::move(route);
    }
    // What every path without its own route answers (a 404 unless set).
    void SetFallback(Route route)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFallback = std::move(route);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }
    int Port() const { return mPort; }

    // "GET /a", "HEAD /b", ... in arrival order.
    std::vector<std::string> Requests() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequests;
    }
    int CountOf(const std::string& requestLine) const
    {
        int n = 0;
        for (const std::string& r : Requests()) n += r == requestLine ? 1 : 0;
        return n;
    }

    void Stop()
    {
        if (mStopping.exchange(true)) return;
        mAcceptThread.join();
        close(mListen);
        std::vector<std::thread> connections;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            connections.swap(mConnections);
        }
        for (std::thread& t : connections) t.join();
    }

private:
    void AcceptLoop()
    {
        while (!mStopping) {
            pollfd p{mListen, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int client = accept(mListen, nullptr, nullptr);
            if (client < 0) continue;
            std::lock_guard<std::mutex> lock(mMutex);
            mConnections.emplace_back([this, client] { Serve(client); close(client); });
        }
    }

    // Sleeps up to `seconds`, in short steps so Stop is never held up.
    bool Pause(double seconds) const
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (mStopping) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return !mStopping;
    }

    bool SendAll(int client, const char* data, size_t size) const
    {
        while (size > 0) {
            ssize_t n = send(client, data, size, MSG_NOSIGNAL);
            if (n <= 0) return false;
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

    void Serve(int client)
    {
        std::string request;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline && !mStopping) {
            pollfd p{client, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char buffer[4096];
            ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<size_t>(n));
        }
        const size_t space1 = request.find(' ');
        const size_t space2 = request.find(' ', space1 + 1);
        if (space1 == std::string::npos || space2 == std::string::npos) return;
        const std::string method = request.substr(0, space1);
        const std::string path = request.substr(space1 + 1, space2 - space1 - 1);
        Route route;
        bool found = false;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mRequests.push_back(method + " " + path);
            auto it = mRoutes.find(path);
            if (it != mRoutes.end()) {
                route = it->second;
                found = true;
            }
        }
        if (!found) {
            std::lock_guard<std::mutex> lock(mMutex);
            route = mFallback;
        }
        if (route.delayBeforeHeaders > 0.0 && !Pause(route.delayBeforeHeaders)) return;

        std::string head = "HTTP/1.1 " + std::to_string(route.status) + " X\r\nContent-Length: " +
                           std::to_string(route.body.size()) + "\r\nConnection: close\r\n" + route.extraHeaders + "\r\n";
        if (!SendAll(client, head.data(), head.size()) || method == "HEAD") return;
        const size_t limit = std::min(route.cutAfter, route.body.size());
        const size_t step = route.chunkBytes > 0 ? route.chunkBytes : limit;
        for (size_t at = 0; at < limit; at += step) {
            if (at > 0 && route.chunkPause > 0.0 && !Pause(route.chunkPause)) return;
            if (!SendAll(client, route.body.data() + at, std::min(step, limit - at))) return;
        }
    }

    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStopping{false};
    std::thread mAcceptThread;
    mutable std::mutex mMutex;
    std::map<std::string, Route> mRoutes;
    Route mFallback = Answer(404, "not found");
    std::vector<std::string> mRequests;
    std::vector<std::thread> mConnections;
};
