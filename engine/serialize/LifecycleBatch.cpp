/*
 * Ties the world's batch to a scope, closing it on early returns and exceptions too; the world
 * must outlive this object.
 */
#include "engine/serialize/LifecycleBatch.h"

#include "engine/core/World.h"

namespace Engine {

LifecycleBatch::LifecycleBatch(World& world) : world_(world) {
    world_.BeginLifecycleBatch();
}

LifecycleBatch::~LifecycleBatch() {
    world_.EndLifecycleBatch();
}

}  // namespace Engine
