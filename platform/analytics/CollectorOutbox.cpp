/*
 * Holds unsent events in a memory queue mirrored by an append-only file, with a separate file for
 * the acknowledged number. Open rebuilds the queue from both; after that, Add appends to both,
 * TakeBatch copies from the front and Acknowledge removes what was taken. Sequence numbers only
 * grow, and an event counts as waiting when its number is above mAcked. The acknowledgement is
 * written before the event file is emptied or compacted, so an interruption between them does not
 * bring sent events back.
 */
#include "platform/analytics/CollectorOutbox.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include "engine/Files.h"
#include "engine/Log.h"
#include "platform/analytics/JsonLinesFile.h"

namespace {

constexpr uint64_t COMPACT_MIN_BYTES = 64 * 1024;    // below this a file full of sent events is not worth rewriting

bool WriteAll(int fd, std::string_view text) { return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()); }

} // namespace

CollectorOutbox::~CollectorOutbox() { Close(); }

bool CollectorOutbox::Open(const std::string& folder, size_t maxEvents)
{
    Close();
    mFile = folder + "/outbox.jsonl";
    mAckedFile = folder + "/outbox.acked";
    mMaxEvents = std::max<size_t>(maxEvents, 1);
    mWaiting.clear();
    mAcked = 0;
    if (const std::optional<std::string> text = Files::ReadText(mAckedFile)) {
        try {
            mAcked = std::stoull(*text);
        } catch (const std::exception&) {
            Log::Warning("Analytics: ", mAckedFile, " is not a number; every kept event is sent again");
        }
    }
    // Must run before the append descriptor is used, or the first new event would be glued to a
    // half-written line.
    JsonLinesFile::CutTornTail(mFile);
    // Starts from the acknowledged number because the file may have been emptied. With 57
    // acknowledged and no lines left, the next event gets 58; starting again at 1 would make the
    // next Open skip new events as already sent.
    uint64_t maxSeq = mAcked;
    for (std::string& line : JsonLinesFile::ReadLines(mFile)) {
        uint64_t seq = 0;
        try {
            seq = nlohmann::json::parse(line).at("seq").get<uint64_t>();
        } catch (const std::exception&) {
            continue;                               // not one of ours: nothing to send
        }
        maxSeq = std::max(maxSeq, seq);
        // Sent events can linger until the file is emptied or compacted, so they are filtered
        // here.
        if (seq <= mAcked) continue;
        mWaitingBytes += line.size() + 1;
        mWaiting.push_back({seq, std::move(line)});
    }
    mNextSeq = maxSeq + 1;
    mFd = ::open(mFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (mFd < 0) {
        Log::Warning("Analytics: cannot write ", mFile, "; waiting events are kept in memory only");
        return false;
    }
    mFileBytes = Files::Size(mFile).value_or(0);
    if (!mWaiting.empty()) Log::Info("Analytics: ", mWaiting.size(), " events wait for the collector from an earlier run");
    return true;
}

void CollectorOutbox::Close()
{
    if (mFd >= 0) ::close(mFd);
    mFd = -1;
}

void CollectorOutbox::Add(std::string_view eventJson)
{
    // {"seq":N,  + the rest of the object: the number first, so a reader finds it at a glance.
    std::string line = "{\"seq\":" + std::to_string(mNextSeq);
    // Drops the opening brace and joins the rest: {"a":1} with number 7 becomes {"seq":7,"a":1}.
    // An empty object {} has size 2 and takes the other branch, which avoids a stray comma.
    if (eventJson.size() > 2) line.append(",").append(eventJson.substr(1));
    else line.append("}");
    if (mFd >= 0) {
        std::string whole = line + '\n';
        if (WriteAll(mFd, whole)) mFileBytes += whole.size();
    }
    mWaitingBytes += line.size() + 1;
    mWaiting.push_back({mNextSeq++, std::move(line)});
    if (mWaiting.size() > mMaxEvents) {
        size_t drop = mWaiting.size() - mMaxEvents;
        if (mDropped == 0) Log::Warning("Analytics: the collector's outbox is full; the oldest events are dropped");
        mDropped += drop;
        while (drop--) {
            mWaitingBytes -= mWaiting.front().line.size() + 1;
            // A dropped event is treated as acknowledged, otherwise the next Open would load it
            // again from the file.
            mAcked = mWaiting.front().seq;
            mWaiting.pop_front();
        }
        WriteAcked();
        // With 10,000 bytes waiting, the file is rewritten once it passes 85,536 bytes. The factor
        // of two keeps a large backlog from being rewritten at every drop.
        if (mFileBytes > 2 * mWaitingBytes + COMPACT_MIN_BYTES) Compact();
    }
}

// Removes nothing, so a failed post can take the same events again. When nothing waits, the body
// has an empty list and lastSeq equals mAcked, making its acknowledgement harmless.
std::string CollectorOutbox::TakeBatch(size_t maxEvents, uint64_t& lastSeq) const
{
    std::string body = "{\"events\":[";
    lastSeq = mAcked;
    const size_t count = std::min(maxEvents, mWaiting.size());
    for (size_t i = 0; i < count; ++i) {
        if (i) body.push_back(',');
        body.append(mWaiting[i].line);
        lastSeq = mWaiting[i].seq;
    }
    body.append("]}");
    return body;
}

void CollectorOutbox::Acknowledge(uint64_t lastSeq)
{
    while (!mWaiting.empty() && mWaiting.front().seq <= lastSeq) {
        mWaitingBytes -= mWaiting.front().line.size() + 1;
        mWaiting.pop_front();
    }
    // Drops may already have moved mAcked past this batch. If a batch ended at 3 and events
    // through 5 were dropped meanwhile, it must stay 5.
    mAcked = std::max(mAcked, lastSeq);
    WriteAcked();
    if (mWaiting.empty() && mFd >= 0) {
        // Everything went: the file starts over. A kill between the two leaves only sent events behind, which
        // the acknowledgement already covers.
        if (::ftruncate(mFd, 0) == 0) mFileBytes = 0;
    } else if (mFileBytes > 2 * mWaitingBytes + COMPACT_MIN_BYTES) {
        Compact();
    }
}

void CollectorOutbox::WriteAcked()
{
    // Whole or not at all: a new file renamed over the old one.
    const std::string temp = mAckedFile + ".tmp";
    if (!Files::WriteText(temp, std::to_string(mAcked)) || std::rename(temp.c_str(), mAckedFile.c_str()) != 0)
        Log::Warning("Analytics: cannot write ", mAckedFile, "; sent events may be sent again after a restart");
}

// Writes the waiting events to a temporary file and renames it over the old one, so a kill leaves
// either the old or the new file complete. On failure before the rename succeeds, the old file and
// descriptor stay in use.
void CollectorOutbox::Compact()
{
    if (mFd < 0) return;
    const std::string temp = mFile + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    bool ok = true;
    for (const Waiting& waiting : mWaiting) ok = ok && WriteAll(fd, waiting.line + '\n');
    ::close(fd);
    if (!ok || std::rename(temp.c_str(), mFile.c_str()) != 0) {
        std::remove(temp.c_str());
        return;
    }
    ::close(mFd);
    // The old descriptor still points at the replaced file, so appending needs a fresh one.
    mFd = ::open(mFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    mFileBytes = mWaitingBytes;
}
