#pragma once
// Children side by side, left to right.

#include "engine/ui/LayoutGroup.h"

namespace Engine {

class HorizontalLayoutGroup : public LayoutGroup {
protected:
    int MainAxis() const override { return 0; }
};

}  // namespace Engine
