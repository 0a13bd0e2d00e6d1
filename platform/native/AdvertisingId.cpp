/*
 * Picks the answer under the lock, one set by SetAnswer before the installation's own, and posts a
 * copy of it with the callback to NativeBridge.
 */
#include "platform/native/AdvertisingId.h"

#include <mutex>
#include "platform/DeviceInfo.h"
#include "platform/native/NativeBridge.h"

namespace {
std::mutex sMutex;
std::optional<AdvertisingId::Answer> sAnswer;

std::string InstallationId()
{
    std::string id = DeviceInfo::UniqueIdentifier();    // 32 hexadecimal digits
    // Inserting from the back keeps the earlier positions valid; 32 digits become 8-4-4-4-12, and
    // a shorter id gets just the dashes that fall inside it.
    for (const size_t at : {20u, 16u, 12u, 8u})
        if (id.size() > at) id.insert(at, 1, '-');
    return id;
}
}

void AdvertisingId::Request(Callback callback)
{
    if (!callback) return;
    Answer answer;
    {
        std::lock_guard lock(sMutex);
        if (sAnswer) answer = *sAnswer;
        else answer.id = InstallationId();
    }
    if (answer.silent) return;
    NativeBridge::Post([callback = std::move(callback), answer] { callback(answer.id, answer.trackingEnabled, answer.error); });
}

void AdvertisingId::SetAnswer(std::optional<Answer> answer)
{
    std::lock_guard lock(sMutex);
    sAnswer = std::move(answer);
}
