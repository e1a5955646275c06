#pragma once
// The install-attribution service. Its result is a JSON object in text form, or empty; the
// stand-in's result is its setting. Like the real service it reports the result once it has
// it, later than it was started: at the start of the next frame, on the main thread.

#include <functional>
#include <string>

namespace Sdk {

class AttributionService {
public:
    using Listener = std::function<void()>;

    explicit AttributionService(std::string result = {}) : result_(std::move(result)) {}
    const std::string& GetAttributionData() const { return result_; }
    void SetAttributionData(std::string result) { result_ = std::move(result); }

    /// Reports to `listener` on the next frame of the current world (none without a world).
    void Start(Listener listener);

private:
    std::string result_;
};

}  // namespace Sdk
