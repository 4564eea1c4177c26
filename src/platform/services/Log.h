#pragma once
// The game's debug log: information and error lines to stderr and to a log file in the data folder.
// A line logged again and again in a row (a broken set-up reports itself every frame) is written
// once, followed by "... repeated N times" when another line comes, every kRepeatsPerSummary
// repeats, and when the log closes. The file ("phalanx.log") rotates at kFileBytes, keeping
// kRotatedFiles older ones ("phalanx.1.log" the newest of them).
// Tests attach a LogCapture to read what was logged: it sees every line, repeats included.
#include <spdlog/fmt/fmt.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace px {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Logger {
public:
    static constexpr std::size_t kFileBytes = 1024 * 1024;
    static constexpr std::size_t kRotatedFiles = 3;
    static constexpr long long kRepeatsPerSummary = 1000;

    Logger();
    ~Logger();

    void info(std::string_view text);
    void error(std::string_view text);

    template <class... Args>
    void info(fmt::format_string<Args...> f, Args&&... args) { info(std::string_view(fmt::format(f, std::forward<Args>(args)...))); }
    template <class... Args>
    void error(fmt::format_string<Args...> f, Args&&... args) { error(std::string_view(fmt::format(f, std::forward<Args>(args)...))); }

    // Adds a file sink in the given folder ("phalanx.log"); called once the data folder is known.
    void openFile(const std::string& folder);
    // Silences stderr (the headless runner's --quiet and noisy tests).
    void setConsole(bool on);

    // Internal: captures register themselves here.
    void attach(std::vector<LogLine>* sink);
    void detach(std::vector<LogLine>* sink);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

Logger& log();

// Collects every line logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // Number of lines at the given level whose text contains the fragment.
    int count(LogLevel level, std::string_view fragment = {}) const;
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
};

}  // namespace px
