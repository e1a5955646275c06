#pragma once
// Registers the fill tool's components with the template loader.

namespace Tavi {

void RegisterFillComponents();

}  // namespace Tavi
