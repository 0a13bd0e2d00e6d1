// TestCollector — a tiny HTTP collector on 127.0.0.1 for the analytics tests: takes POSTed batches
// ({"events":[...]}) on one thread, answers with the status set (200 by default), and keeps every batch it took.
#pragma once
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <nlohmann/json.hpp>

// One worker thread accepts a connection and serves it until it ends before taking the next, so a
// second client waits in the listen queue meanwhile. The test's thread reads batches and the event
// count under mMutex; the stop flag and the status are atomics and need no lock.
class TestCollector {
public:
    // `port` 0 takes any free port.
    explicit TestCollector(int port = 0)
    {
        mListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        // When the port is taken, mListen goes back to -1 and no thread starts; a test learns of
        // it through IsListening.
        if (::bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(mListen, 8) != 0) {
            ::close(mListen);
            mListen = -1;
            return;
        }
        // With port 0 the system picks the number, so the real one is read back for Url.
        socklen_t size = sizeof(address);
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &size);
        mPort = ntohs(address.sin_port);
        // The socket already listens, so a client may connect as soon as the constructor returns,
        // even before the worker first polls.
        mThread = std::thread([this] { Serve(); });
    }
    ~TestCollector()
    {
        // The worker sees the flag within about one 50 ms poll. It is joined before the socket
        // closes, so it never polls a closed descriptor.
        mStop = true;
        if (mThread.joinable()) mThread.join();
        if (mListen >= 0) ::close(mListen);
    }

    bool IsListening() const { return mListen >= 0; }
    int Port() const { return mPort; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(mPort) + "/collect"; }
    void SetStatus(int status) { mStatus = status; }

    std::vector<nlohmann::json> Batches() const
    {
        std::lock_guard lock(mMutex);
        return mBatches;
    }
    std::vector<nlohmann::json> Events() const
    {
        std::lock_guard lock(mMutex);
        std::vector<nlohmann::json> events;
        for (const nlohmann::json& batch : mBatches)
            for (const nlohmann::json& event : batch.at("events")) events.push_back(event);
        return events;
    }
    // Polls with a generous deadline: true once at least `count` events arrived.
    bool WaitForEvents(size_t count, double seconds = 60.0) const
    {
        std::unique_lock lock(mMutex);
        // The count is checked before the first wait, so events that came earlier answer at once;
        // at the deadline the answer is one last check.
        return mArrived.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return mEventCount >= count; });
    }

private:
    void Serve()
    {
        while (!mStop) {
            pollfd listening{mListen, POLLIN, 0};
            if (::poll(&listening, 1, 50) <= 0) continue;
            const int fd = ::accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            // Lives as long as the connection: bytes read past the end of one request are the
            // start of the next.
            std::string buffer;
            while (!mStop && ServeOne(fd, buffer)) {}
            ::close(fd);
        }
    }
    // One request on a kept-alive connection; false when the connection ends.
    bool ServeOne(int fd, std::string& buffer)
    {
        size_t headerEnd;
        while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos)
            if (!Read(fd, buffer)) return false;
        std::string headers = buffer.substr(0, headerEnd);
        // Header names may come in any case, so the search below runs on a lower-case copy.
        for (char& c : headers) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        size_t length = 0;
        // The name and its colon are 15 characters, and stoul skips the blank after them. Without
        // the header the body counts as empty.
        if (const size_t at = headers.find("content-length:"); at != std::string::npos)
            length = std::stoul(headers.substr(at + 15));
        // The 4 is the blank line's "\r\n\r\n": with headerEnd 100 and a length of 20, the request
        // is whole at 124 bytes.
        while (buffer.size() < headerEnd + 4 + length)
            if (!Read(fd, buffer)) return false;
        const std::string body = buffer.substr(headerEnd + 4, length);
        buffer.erase(0, headerEnd + 4 + length);
        // Read once, so keeping the batch and the status sent agree even if SetStatus runs in
        // between.
        const int status = mStatus;
        if (status >= 200 && status < 300) {
            // With exceptions off, malformed JSON gives a discarded value that is no object: it is
            // not kept, yet the reply still carries the status set.
            nlohmann::json batch = nlohmann::json::parse(body, nullptr, false);
            std::lock_guard lock(mMutex);
            if (batch.is_object() && batch.contains("events")) {
                // Counted before the move below empties the batch.
                mEventCount += batch["events"].size();
                mBatches.push_back(std::move(batch));
            }
        }
        const std::string reply = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: 2\r\n\r\n{}";
        // The batch is stored before the reply goes out, so a client that has its answer can
        // already find it in Batches.
        mArrived.notify_all();
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE could
        // end the test program. A short write ends the connection.
        return ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(reply.size());
    }
    bool Read(int fd, std::string& buffer)
    {
        pollfd readable{fd, POLLIN, 0};
        while (!mStop) {
            // Wakes every 50 ms to look at mStop, so an idle connection cannot hold up the
            // destructor.
            const int ready = ::poll(&readable, 1, 50);
            if (ready < 0) return false;
            if (ready == 0) continue;
            char chunk[8192];
            const ssize_t got = ::recv(fd, chunk, sizeof(chunk), 0);
            if (got <= 0) return false;
            buffer.append(chunk, static_cast<size_t>(got));
            return true;
        }
        return false;
    }

    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::atomic<int> mStatus{200};
    std::thread mThread;
    mutable std::mutex mMutex;
    mutable std::condition_variable mArrived;
    std::vector<nlohmann::json> mBatches;
    size_t mEventCount = 0;
};
