#pragma once

#include "engine/Log.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

// A fresh in-memory store made current for the test, so no test sees another's keys.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        KeyValueStore::SetCurrent(&store);
    }
    void TearDown() override { KeyValueStore::SetCurrent(nullptr); }

    KeyValueStore store{":memory:"};
};
