/*
 * Reads a JSON document through libcurl on a CloudTasks thread and turns it into a map of key to
 * text, held in a shared state behind a mutex. Fetch parks the values in fetched, ActivateFetched
 * moves them to active, and GetValue looks in active before defaults, so a finished fetch changes
 * no read until it is activated. The last document read also stays behind with its address and
 * time, as a cache that can answer a later fetch without a transfer.
 */
#include "platform/cloud/CloudRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <curl/curl.h>
#include "engine/JsonValue.h"
#include "engine/Log.h"
#include "engine/web/WebAddress.h"
#include "platform/cloud/CloudSettings.h"
#include "platform/cloud/CloudTasks.h"

namespace {

// 4 shifted left by 20 bits is 4,194,304 bytes. OnData applies the limit while data arrives, so an
// oversized answer is cut off rather than collected first.
constexpr size_t MAX_DOCUMENT_BYTES = size_t{4} << 20;

struct RemoteState {
    std::mutex mutex;
    bool developerMode = false;
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> active;
    std::optional<std::map<std::string, std::string>> fetched;    // waiting for ActivateFetched
    // The last document read, for the cache: its values, its address and when it was read.
    std::map<std::string, std::string> lastDocument;
    std::string lastDocumentAddress;
    int64_t lastDocumentTime = 0;
    ConfigInfo info;
    std::string lastError;
};

// Shared with the fetch threads, so a thread still running at exit never touches a destroyed state.
const std::shared_ptr<RemoteState>& State()
{
    static const std::shared_ptr<RemoteState> state = std::make_shared<RemoteState>();
    return state;
}

int64_t NowMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool HasSupportedScheme(std::string_view address)
{
    return address.starts_with("file://") || address.starts_with("http://") || address.starts_with("https://");
}

// [SECTION] Transfer

struct Download {
    std::string body;
    bool tooLarge = false;
    // Borrowed, not owned. It must be set before the transfer starts, because OnProgress reads
    // through it without a null check.
    const std::atomic<bool>* stop = nullptr;
};

// libcurl calls this for each chunk and aborts with a write error when the result differs from the
// size offered. The tooLarge flag carries the real cause back to Transfer.
size_t OnData(char* data, size_t size, size_t count, void* context)
{
    Download& download = *static_cast<Download*>(context);
    const size_t bytes = size * count;
    if (download.body.size() + bytes > MAX_DOCUMENT_BYTES) {
        download.tooLarge = true;
        return 0;                       // ends the transfer
    }
    download.body.append(data, bytes);
    return bytes;
}

// A nonzero result makes libcurl abort, which is how a shutdown ends a download before its
// timeout.
int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Download*>(context)->stop->load() ? 1 : 0;
}

bool Transfer(const std::string& address, double timeoutSeconds, const std::atomic<bool>& stop, std::string& body, std::string& error)
{
    // Several fetch threads may arrive here together; call_once lets one initialise libcurl while
    // the others wait for it.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    CURL* curl = curl_easy_init();
    if (!curl) {
        error = "cannot start a transfer";
        return false;
    }
    Download download;
    download.stop = &stop;
    char curlError[CURL_ERROR_SIZE] = {};
    // Kept at 1 or more because libcurl takes a timeout of 0 as no limit: 2.5 s becomes 2500,
    // while 0.0002 s rounds to 0 and is raised to 1.
    const long timeoutMs = std::max(1L, static_cast<long>(std::lround(timeoutSeconds * 1000.0)));
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "file,http,https");
    // A web server may redirect, but never to a local file.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Keeps libcurl from using signals for its timeouts, which does not suit a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    // libcurl calls the progress function only while NOPROGRESS is off; without this line a stop
    // request would go unnoticed during a transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &download);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    // Tested before the curl code, since an oversized document also ends as a curl error and would
    // be reported as a plain write failure.
    if (download.tooLarge) {
        error = "the document is larger than " + std::to_string(MAX_DOCUMENT_BYTES) + " bytes";
        return false;
    }
    if (code != CURLE_OK) {
        error = curlError[0] ? curlError : curl_easy_strerror(code);
        return false;
    }
    if (status >= 400) {
        error = "the server answered " + std::to_string(status);
        return false;
    }
    body = std::move(download.body);
    return true;
}

// [SECTION] The document

std::optional<std::map<std::string, std::string>> ReadDocument(const std::string& text, std::string& error)
{
    std::string why;
    const std::optional<JsonValue::Json> root = JsonValue::Parse(text, why);
    if (!root) {
        error = "the document " + why;
        return std::nullopt;
    }
    // An empty object passes and gives an empty map, which counts as a success. Only text that
    // does not parse or a root of another type ends in nullopt, with the reason in error.
    if (!root->is_object()) {
        error = std::string("the document should be a JSON object, not a JSON ") + root->type_name();
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : root->items())
        values[key] = value.is_string() ? value.get<std::string>() : JsonValue::Dump(value);
    return values;
}

// Each way out calls done once, with the lock released. The address and timeout are read at the
// start, so a setting changed during the transfer applies from the next fetch.
void Fetch(const std::shared_ptr<RemoteState>& state, double cacheExpirationHours, const std::atomic<bool>& stop,
           const std::function<void(TaskStatus)>& done)
{
    const std::string address = CloudSettings::RemoteConfigAddress();
    const double timeout = CloudSettings::FetchTimeoutSeconds();
    // Taken before the transfer, so a document's age counts from the start of its fetch.
    const int64_t now = NowMilliseconds();
    bool served = false;
    {
        std::lock_guard lock(state->mutex);
        state->info.LastFetchStatus = FetchStatus::Pending;
        // An hour is 3,600,000 ms: a document read 90 minutes ago has an age of 1.5, so it is
        // served at an expiration of 2 and fetched again at 1.
        const double ageHours = static_cast<double>(now - state->lastDocumentTime) / 3'600'000.0;
        // An empty stored address means that no document has been read yet. The comparison keeps a
        // changed address from being answered with another document's values.
        if (!state->lastDocumentAddress.empty() && state->lastDocumentAddress == address && ageHours < cacheExpirationHours) {
            // Copied rather than moved, because ActivateFetched empties fetched while the cache
            // must last for further fetches.
            state->fetched = state->lastDocument;
            state->info.LastFetchStatus = FetchStatus::Success;
            state->info.FetchTime = state->lastDocumentTime;
            state->lastError.clear();
            Log::Info("CloudRemoteConfig: served from the values fetched ", static_cast<int64_t>(ageHours * 60.0), " minutes ago");
            served = true;
        }
    }
    // Completions run outside the lock: they may well read the values.
    if (served) {
        done(TaskStatus::RanToCompletion);
        return;
    }

    std::string error, body;
    std::optional<std::map<std::string, std::string>> values;
    // The first check that fails sets error and leaves values empty; the code below tells failure
    // by values alone.
    if (address.empty()) error = "no remote-configuration address is set";
    else if (!HasSupportedScheme(address)) error = "the address " + WebAddress::Redacted(address) + " is not file://, http:// or https://";
    else if (Transfer(address, timeout, stop, body, error)) values = ReadDocument(body, error);

    // A failure touches only the status and the error text. Active values, values waiting for
    // activation and the cached document all stay as they were.
    if (!values) {
        {
            std::lock_guard lock(state->mutex);
            state->info.LastFetchStatus = FetchStatus::Failure;
            state->info.LastFetchFailureReason = FetchFailureReason::Error;
            state->lastError = error;
        }
        Log::Warning("CloudRemoteConfig: fetch", address.empty() ? "" : " of " + WebAddress::Redacted(address), " failed: ", error);
        // Any failure found while stop is set counts as cancelled, whatever its cause. A document
        // that was read in full before the stop took hold still ends as a success.
        done(stop ? TaskStatus::Canceled : TaskStatus::Faulted);
        return;
    }
    {
        std::lock_guard lock(state->mutex);
        // The cache takes its copy first, since values is moved away into fetched below.
        state->lastDocument = *values;
        state->lastDocumentAddress = address;
        state->lastDocumentTime = now;
        state->fetched = std::move(values);
        state->info.LastFetchStatus = FetchStatus::Success;
        state->info.FetchTime = now;
        state->lastError.clear();
    }
    done(TaskStatus::RanToCompletion);
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, so each character passes
    // through unsigned char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view BLANKS = " \t\n\r\v\f";
    const size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    // For " 42\n" first is 1 and the last character kept is at 2, so the length is 2 - 1 + 1 = 2.
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

} // namespace

// [SECTION] Values

int64_t ConfigValue::LongValue() const
{
    // from_chars stops at the first character it cannot use, so the end pointer is compared too:
    // "12abc" and "1.5" give 0, not 12 and 1. A number outside the range of int64_t sets ec and
    // also gives 0.
    const std::string_view text = Trimmed(StringValue);
    int64_t value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    return parsed.ec == std::errc() && parsed.ptr == text.data() + text.size() ? value : 0;
}

double ConfigValue::DoubleValue() const
{
    const std::string_view text = Trimmed(StringValue);
    double value = 0.0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan" as numbers; isfinite turns those into 0. The parse does
    // not depend on the locale, so the decimal separator is a point everywhere.
    return parsed.ec == std::errc() && parsed.ptr == text.data() + text.size() && std::isfinite(value) ? value : 0.0;
}

bool ConfigValue::BooleanValue() const
{
    const std::string text = Lower(Trimmed(StringValue));
    return text == "1" || text == "true" || text == "t" || text == "yes" || text == "y" || text == "on";
}

// [SECTION] Remote configuration

void CloudRemoteConfig::SetDeveloperMode(bool enabled)
{
    std::lock_guard lock(State()->mutex);
    State()->developerMode = enabled;
}

bool CloudRemoteConfig::IsDeveloperMode()
{
    std::lock_guard lock(State()->mutex);
    return State()->developerMode;
}

void CloudRemoteConfig::SetDefaults(std::map<std::string, std::string> defaults)
{
    std::lock_guard lock(State()->mutex);
    State()->defaults = std::move(defaults);
}

void CloudRemoteConfig::FetchAsync(double cacheExpirationHours, std::function<void(TaskStatus)> done)
{
    std::shared_ptr<RemoteState> state = State();
    CloudTasks::Run([state, cacheExpirationHours, done = std::move(done)](const std::atomic<bool>& stop) {
        // Calling an empty std::function throws, so a missing completion is replaced by one that
        // does nothing.
        Fetch(state, cacheExpirationHours, stop, done ? done : [](TaskStatus) {});
    });
}

ConfigInfo CloudRemoteConfig::Info()
{
    std::lock_guard lock(State()->mutex);
    return State()->info;
}

std::string CloudRemoteConfig::LastFetchError()
{
    std::lock_guard lock(State()->mutex);
    return State()->lastError;
}

bool CloudRemoteConfig::ActivateFetched()
{
    RemoteState& state = *State();
    std::lock_guard lock(state.mutex);
    if (!state.fetched) return false;
    // The active map is replaced whole, not merged: a key absent from the new document falls back
    // to its default. Resetting fetched makes a second call return false until another fetch
    // succeeds.
    state.active = std::move(*state.fetched);
    state.fetched.reset();
    return true;
}

ConfigValue CloudRemoteConfig::GetValue(std::string_view key)
{
    RemoteState& state = *State();
    std::lock_guard lock(state.mutex);
    const std::string name(key);
    if (const auto found = state.active.find(name); found != state.active.end()) return {found->second, ValueSource::RemoteValue};
    if (const auto found = state.defaults.find(name); found != state.defaults.end()) return {found->second, ValueSource::DefaultValue};
    // An unknown key gives empty text with the source StaticValue, which reads as 0 or false
    // through the typed getters.
    return {};
}

std::vector<std::string> CloudRemoteConfig::Keys()
{
    RemoteState& state = *State();
    std::lock_guard lock(state.mutex);
    // The set both sorts the names and merges a key that is present in the active values and the
    // defaults.
    std::set<std::string> keys;
    for (const auto& entry : state.active) keys.insert(entry.first);
    for (const auto& entry : state.defaults) keys.insert(entry.first);
    return {keys.begin(), keys.end()};
}

// The cache is dropped as well, so the next fetch has to read its document again. Waiting with
// CloudTasks::WaitAll beforehand keeps a running fetch from storing its result after the reset.
void CloudRemoteConfig::Reset()
{
    RemoteState& state = *State();
    std::lock_guard lock(state.mutex);
    state.developerMode = false;
    state.defaults.clear();
    state.active.clear();
    state.fetched.reset();
    state.lastDocument.clear();
    state.lastDocumentAddress.clear();
    state.lastDocumentTime = 0;
    state.info = ConfigInfo{};
    state.lastError.clear();
}
