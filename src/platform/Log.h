#pragma once
// The engine log. Every line goes to stderr (unless muted) and to any capture
// sinks, so tests can assert on what was logged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sq {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Lines below this level are not printed (they still reach captures).
    static void SetPrintLevel(LogLevel level);
    static void SetPrinting(bool on);
};

// Collects every line logged while it lives (nesting is fine).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace sq
