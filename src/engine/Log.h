#pragma once

#include <functional>
#include <string>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// The engine's one log. Every line is kept in memory (tests and the driver read it back) and
// echoed to an optional sink (standard error in the app). Environment failures use a subsystem
// tag in front of the text, for example "[store] cannot open ...".
class Log {
public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);

    // Every line written since the last call, oldest first; the buffer is emptied.
    static std::vector<LogLine> Take();
    // Every line still buffered, without emptying.
    static const std::vector<LogLine>& Lines();
    static void Clear();
    static bool Contains(const std::string& text);

    using Sink = std::function<void(const LogLine&)>;
    static void SetSink(Sink sink);

private:
    static void Write(LogLevel level, const std::string& text);
};
