#pragma once
// Children stacked, top to bottom.

#include "engine/ui/LayoutGroup.h"

namespace Engine {

class VerticalLayoutGroup : public LayoutGroup {
protected:
    int MainAxis() const override { return 1; }
};

}  // namespace Engine
