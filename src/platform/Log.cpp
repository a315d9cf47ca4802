/*
 * Turns each log call into one line, with control characters escaped, and hands it to stderr and
 * to the registered captures. The three level helpers all go through Write, which reads one shared
 * state: the print settings and the list of captures. A capture puts its own address in that list
 * when built and takes it out when destroyed, so the list owns nothing.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>

#include "platform/Result.h"

namespace sq {
namespace {

struct LogState {
    std::vector<LogCapture*> captures;
    LogLevel printLevel = LogLevel::Info;
    bool printing = true;
};

// Built on first use, so a log call made while other statics are still being set up finds a ready
// state.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view raw) {
    LogState& state = State();
    // Lines carry file names and keys from files; none may drive the
    // terminal. Clean lines (nearly all) go out as they are, with no copy.
    const bool clean = std::none_of(raw.begin(), raw.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
    std::string escaped;
    if (!clean) escaped = Printable(raw);
    const std::string_view text = clean ? raw : std::string_view(escaped);
    // Relies on the enum running from Info up to Error: with the print level at Warning, Info is
    // held back. The precision in the format is needed because a string_view need not end in a
    // null.
    if (state.printing && level >= state.printLevel)
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    for (LogCapture* capture : state.captures) capture->lines_.push_back({level, std::string(text)});
}

void Log::SetPrintLevel(LogLevel level) { State().printLevel = level; }
void Log::SetPrinting(bool on) { State().printing = on; }

LogCapture::LogCapture() { State().captures.push_back(this); }
LogCapture::~LogCapture() {
    auto& captures = State().captures;
    // Removed by address rather than popped from the end, so captures may be destroyed in any
    // order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.text.find(fragment) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace sq
