#pragma once
// The sprinkle tool's components, for templates and copies.

namespace Tavi {

void RegisterSprinklesComponents();

}  // namespace Tavi
