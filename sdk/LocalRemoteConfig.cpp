/*
 * Fetches a JSON object and serves its members as typed settings. A fetch parses the document into
 * fetched_, Activate moves that into active_, and Lookup searches active_ before defaults_, so
 * fetched values stay unseen until they are activated. mutex_ guards the three maps and
 * hasFetched_, because a file fetch stores its result from the worker thread.
 */
#include "sdk/LocalRemoteConfig.h"

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/WebClient.h"
#include "engine/platform/WebRequest.h"

namespace Sdk {
namespace {

// 1,048,576 bytes, applied to files and web bodies alike.
constexpr std::size_t MAX_DOCUMENT_BYTES = 1u << 20;

// rfind with position 0 tests only the start of the string. The match is case-sensitive; anything
// else counts as a file path.
bool IsWebAddress(const std::string& source) {
    return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

bool ReadFile(const std::string& path, std::string& body, std::string& error) {
    Engine::Files::ReadResult file = Engine::Files::ReadWholeFile(path, MAX_DOCUMENT_BYTES);
    if (file.status != Engine::Files::ReadStatus::Ok) {
        error = file.status == Engine::Files::ReadStatus::TooLarge
                    ? "document too large: " + file.error
                    : file.error;
        return false;
    }
    body = std::move(file.contents);
    return true;
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(Settings settings) : settings_(std::move(settings)) {}

LocalRemoteConfig::~LocalRemoteConfig() {
    // The worker uses this object, and destroying a std::thread that is still joinable terminates
    // the program.
    WaitForFetch();
}

void LocalRemoteConfig::WaitForFetch() {
    // Joining a thread that never started or was already joined would throw.
    if (worker_.joinable())
        worker_.join();
}

void LocalRemoteConfig::SetDefaults(std::map<std::string, ConfigValue> defaults) {
    std::lock_guard lock(mutex_);
    defaults_ = std::move(defaults);
}

void LocalRemoteConfig::FetchAsync(FetchCompletion onComplete) {
    // Assigning to a joinable std::thread terminates the program, so a second fetch blocks here
    // until the earlier file fetch has finished.
    WaitForFetch();
    // With the network off, a web address goes to the worker instead, where ReadSource refuses it
    // and the completion still gets false.
    if (IsWebAddress(settings_.source) && settings_.networkEnabled) {
        // Web documents complete on the main thread, files on a worker: callers handle both.
        Engine::WebRequestOptions options;
        options.timeoutSeconds = settings_.timeoutSeconds;
        options.maxBodyBytes = MAX_DOCUMENT_BYTES;
        Engine::WebClient::Current().Get(
            settings_.source,
            [this, onComplete](Engine::WebRequest& request) {
                std::string error = request.ErrorText();
                // Store is skipped for a failed request, which keeps the request's own error text
                // and any document already waiting.
                const bool ok = request.Succeeded() && Store(std::string(request.Text()), error);
                Finish(ok, error, onComplete);
            },
            options);
        return;
    }
    // The init capture runs on the calling thread, so the job belongs to the world current at the
    // call. It ends only after Finish, and so covers the completion callback.
    worker_ = std::thread([this, job = Engine::MainThreadDispatcher::BeginJobOfCurrentWorld(),
                           onComplete = std::move(onComplete)]() mutable {
        std::string error;
        const bool ok = FetchNow(error);
        Finish(ok, error, onComplete);
        job.End();
    });
}

bool LocalRemoteConfig::FetchNow(std::string& error) {
    std::string body;
    return ReadSource(body, error) && Store(body, error);
}

void LocalRemoteConfig::Finish(bool ok, const std::string& error,
                               const FetchCompletion& onComplete) {
    if (!ok)
        Engine::Log::Warning("remote configuration fetch failed: " + error);
    if (onComplete)
        onComplete(ok);
}

bool LocalRemoteConfig::ReadSource(std::string& body, std::string& error) const {
    if (settings_.source.empty()) {
        error = "no source configured";
        return false;
    }
    if (IsWebAddress(settings_.source)) {
        error = "network is off";
        return false;
    }
    return ReadFile(settings_.source, body, error);
}

bool LocalRemoteConfig::Store(const std::string& body, std::string& error) {
    std::string why;
    std::optional<ConfigValue> document = Engine::BoundedJson::Parse<ConfigValue>(body, why);
    // Valid JSON of another kind, such as [1], is refused too. A refused document leaves the
    // earlier fetched values as they were.
    if (!document || !document->is_object()) {
        error = "the document is not a JSON object" + (why.empty() ? std::string() : ": " + why);
        return false;
    }
    // Locked only after parsing, so readers never wait for the parser.
    std::lock_guard lock(mutex_);
    // A new document replaces one not yet activated; the two are not merged.
    fetched_.clear();
    for (auto member = document->begin(); member != document->end(); ++member)
        fetched_[member.key()] = std::move(member.value());
    hasFetched_ = true;
    return true;
}

bool LocalRemoteConfig::Activate() {
    std::lock_guard lock(mutex_);
    if (!hasFetched_)
        return false;
    // Replaces the whole active set, so a key missing from the new document falls back to its
    // default. A moved-from map has unspecified contents, hence the clear.
    active_ = std::move(fetched_);
    fetched_.clear();
    hasFetched_ = false;
    return true;
}

// Returns a copy, which stays valid after the lock is released. An active JSON null is returned as
// it is and hides the default.
ConfigValue LocalRemoteConfig::Lookup(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (const auto it = active_.find(key); it != active_.end())
        return it->second;
    if (const auto it = defaults_.find(key); it != defaults_.end())
        return it->second;
    return nullptr;
}

std::string LocalRemoteConfig::GetString(const std::string& key) const {
    const ConfigValue v = Lookup(key);
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_null())
        return {};
    // Other kinds come back as JSON text: 3 gives "3" and true gives "true".
    return v.dump();
}

std::int64_t LocalRemoteConfig::GetLong(const std::string& key) const {
    const ConfigValue v = Lookup(key);
    if (v.is_number_integer())
        return v.get<std::int64_t>();
    // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    if (v.is_number_float())
        return static_cast<std::int64_t>(v.get<double>());
    if (v.is_boolean())
        return v.get<bool>() ? 1 : 0;
    if (v.is_string()) {
        try {
            // Reads a leading number, so "12abc" gives 12; "abc" or an out-of-range number throws
            // and ends as 0.
            return std::stoll(v.get<std::string>());
        } catch (const std::exception&) {
        }
    }
    return 0;
}

double LocalRemoteConfig::GetDouble(const std::string& key) const {
    const ConfigValue v = Lookup(key);
    if (v.is_number())
        return v.get<double>();
    if (v.is_boolean())
        return v.get<bool>() ? 1.0 : 0.0;
    if (v.is_string()) {
        try {
            return std::stod(v.get<std::string>());
        } catch (const std::exception&) {
        }
    }
    return 0.0;
}

bool LocalRemoteConfig::GetBool(const std::string& key) const {
    const ConfigValue v = Lookup(key);
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number())
        return v.get<double>() != 0.0;
    if (v.is_string()) {
        // Only these exact spellings count as true; "TRUE" and "2" give false, although the number
        // 2 gives true.
        const std::string s = v.get<std::string>();
        return s == "true" || s == "1";
    }
    return false;
}

}  // namespace Sdk
