#pragma once
// Holds a world's lifecycle batch open for a scope: components added meanwhile wake
// (Awake, OnEnable) only when the outermost batch closes, after all their fields are set.

namespace Engine {

class World;

class LifecycleBatch {
public:
    explicit LifecycleBatch(World& world);
    ~LifecycleBatch();
    LifecycleBatch(const LifecycleBatch&) = delete;
    LifecycleBatch& operator=(const LifecycleBatch&) = delete;

private:
    World& world_;
};

}  // namespace Engine
