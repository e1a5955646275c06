#pragma once

#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/World.h"
#include "engine/serialize/Resources.h"

namespace SerializeTest {

/// A fresh world over the test content folder.
class SerializeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        Engine::Resources::SetRoot(DataDir());
        Journal().clear();
    }
    void TearDown() override { Engine::Resources::ClearCache(); }

    Engine::World world;
};

}  // namespace SerializeTest
