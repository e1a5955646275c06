#pragma once
// The install-attribution service: its result is a JSON object in text form, or empty.

#include <string>

namespace Sdk {

class AttributionService {
public:
    explicit AttributionService(std::string result = {}) : result_(std::move(result)) {}
    const std::string& GetAttributionData() const { return result_; }
    void SetAttributionData(std::string result) { result_ = std::move(result); }

private:
    std::string result_;
};

}  // namespace Sdk
