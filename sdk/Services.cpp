/*
 * Keeps one process-wide Services set, built on first use; Reset destroys it, invalidating
 * references from Get.
 */
#include "sdk/Services.h"

namespace Sdk {
namespace {
std::unique_ptr<Services>& Holder() {
    static auto services = std::make_unique<Services>();
    return services;
}
}  // namespace

Services& Services::Get() {
    return *Holder();
}
void Services::Reset() {
    Holder() = std::make_unique<Services>();
}

}  // namespace Sdk
