/*
 * Adds the animation behaviours to the shared component registry, and registers clips and
 * controllers separately as data assets, because those are resources that components refer to and
 * not components on an object themselves.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/BurstAnimation.h"
#include "engine/animation/LegacyAnimation.h"
#include "engine/serialize/ComponentRegistry.h"
#include "engine/serialize/DataAsset.h"

namespace Engine {

void RegisterAnimationComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Animator>();
    registry.Register<LegacyAnimation>();
    registry.Register<BurstAnimation>();
    RegisterDataAsset<AnimationClip>();
    RegisterDataAsset<AnimatorController>();
}

}  // namespace Engine
