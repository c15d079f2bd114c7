#pragma once

#include "engine/Log.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Storage that holds nothing and refuses every write, as a full disk does.
class RefusingPersistence : public KeyValuePersistence {
public:
    std::string Read(const std::vector<std::string>&, Loaded&) override { return {}; }
    std::string Commit(const Batch&) override { return "disk full"; }
    const std::string& Name() const override { return _name; }

private:
    std::string _name = "full-disk";
};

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
