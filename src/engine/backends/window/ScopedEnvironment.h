#pragma once

#include <optional>
#include <string>
#include <vector>

// Environment variables set for a stretch of code (a library's start that reads them) and put
// back as they were when it ends. Only while no other thread reads the environment.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const std::string& name, const std::string& value);

private:
    struct Saved {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<Saved> _saved;
};
