#pragma once

#include <string>

namespace Tavi {

// One unlocked cake box of the profile.
struct BoxItem {
    std::string name;  // resource name of the box, an entry of the box list
    bool upgraded = false;

    bool operator==(const BoxItem&) const = default;
};

}  // namespace Tavi
