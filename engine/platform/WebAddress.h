#pragma once
// What every web client checks before it fetches, and the texts its failures are logged with.

#include <string>
#include <string_view>

#include "engine/platform/WebRequest.h"

namespace Engine::WebAddress {

/// An http or https address with a host part and no spaces or control characters.
bool IsFetchable(std::string_view url);

bool IsHttps(std::string_view url);

/// The log text of a failure; empty for None.
std::string DescribeError(WebError error);

}  // namespace Engine::WebAddress
