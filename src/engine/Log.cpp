/*
 * Collects log lines in one process-wide buffer and passes each new one to the sink, if one is
 * set. The three level methods all go through Write, which also bounds the buffer.
 */
#include "engine/Log.h"

#include <algorithm>

namespace {
std::vector<LogLine>& Buffer() {
    static std::vector<LogLine> lines;
    return lines;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
// Lines are kept until someone takes them; a long unattended run must not grow without end.
constexpr size_t MAX_BUFFERED_LINES = 10000;
} // namespace

void Log::Info(const std::string& text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(const std::string& text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(const std::string& text) {
    Write(LogLevel::Error, text);
}

std::vector<LogLine> Log::Take() {
    std::vector<LogLine> out;
    // Swapping hands the lines over without copying and leaves the buffer empty.
    out.swap(Buffer());
    return out;
}

const std::vector<LogLine>& Log::Lines() {
    return Buffer();
}

void Log::Clear() {
    Buffer().clear();
}

bool Log::Contains(const std::string& text) {
    const auto& lines = Buffer();
    // Matches a line's whole text, not a part of it.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& line) { return line.text == text; });
}

void Log::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

void Log::Write(LogLevel level, const std::string& text) {
    auto& lines = Buffer();
    // Drops the oldest 5000 lines at once, so the costly shift is rare.
    if (lines.size() >= MAX_BUFFERED_LINES)
        lines.erase(lines.begin(), lines.begin() + MAX_BUFFERED_LINES / 2);
    lines.push_back({level, text});
    if (CurrentSink())
        CurrentSink()(lines.back());
}
