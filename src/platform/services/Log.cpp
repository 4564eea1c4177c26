/*
 * Each line goes first to the attached captures, then through the repeat filter in Impl::write to
 * a single spdlog logger, whose sinks are stderr and, once openFile succeeds, a rotating file. The
 * filter remembers the last line written and counts how often it comes again; writeRepeats turns
 * the pending count into a summary line. The captures, the repeat state and the sink list are used
 * without a lock, so calls must come from one thread.
 */
#include "platform/services/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>

namespace px {

struct Logger::Impl {
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<spdlog::logger> logger = std::make_shared<spdlog::logger>("phalanx", console);
    std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> file;
    std::vector<std::vector<LogLine>*> captures;
    // The line last written to the sinks, and how often it has come again since.
    LogLevel lastLevel = LogLevel::Info;
    std::string lastText;
    bool hasLast = false;
    long long repeats = 0;

    Impl() {
        // Reaches only the sinks present now, that is the console; the file sink gets a pattern of
        // its own in openFile.
        logger->set_pattern("[%l] %v");
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::info);
    }
    // Runs before the members are destroyed, so a count still pending reaches the sinks.
    ~Impl() { writeRepeats(); }

    static spdlog::level::level_enum levelOf(LogLevel level) { return level == LogLevel::Info ? spdlog::level::info : spdlog::level::err; }

    void write(LogLevel level, std::string_view text) {
        for (auto* sink : captures) sink->push_back({level, std::string(text)});
        if (hasLast && level == lastLevel && text == lastText) {
            // The summary resets the count but not lastText: 2500 equal lines give the line once,
            // two summaries of 1000, and 499 repeats still pending.
            if (++repeats == kRepeatsPerSummary) writeRepeats();
            return;
        }
        // Settles the previous line's count while lastLevel still holds that line's level.
        writeRepeats();
        logger->log(levelOf(level), text);
        lastLevel = level;
        lastText = text;
        hasLast = true;
    }

    void writeRepeats() {
        if (repeats == 0) return;
        logger->log(levelOf(lastLevel), fmt::format("... repeated {} times", repeats));
        repeats = 0;
    }
};

Logger::Logger() : impl_(std::make_unique<Impl>()) {}
Logger::~Logger() = default;

void Logger::info(std::string_view text) { impl_->write(LogLevel::Info, text); }
void Logger::error(std::string_view text) { impl_->write(LogLevel::Error, text); }

void Logger::openFile(const std::string& folder) {
    // Pending repeats belong to a line in the old file, so they are written before its sink goes.
    impl_->writeRepeats();
    if (impl_->file) {
        auto& sinks = impl_->logger->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), impl_->file), sinks.end());
        impl_->file.reset();
    }
    try {
        std::filesystem::create_directories(folder);
        impl_->file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(folder + "/phalanx.log", kFileBytes, kRotatedFiles);
        impl_->file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        impl_->logger->sinks().push_back(impl_->file);
    } catch (const std::exception& e) {
        // The previous file sink is already gone by now, so this line reaches stderr and the
        // captures only.
        impl_->write(LogLevel::Error, std::string("Cannot open the log file in ") + folder + ": " + e.what());
    }
}

void Logger::setConsole(bool on) { impl_->console->set_level(on ? spdlog::level::trace : spdlog::level::off); }

void Logger::attach(std::vector<LogLine>* sink) { impl_->captures.push_back(sink); }
void Logger::detach(std::vector<LogLine>* sink) {
    auto& c = impl_->captures;
    c.erase(std::remove(c.begin(), c.end(), sink), c.end());
}

Logger& log() {
    static Logger logger;
    return logger;
}

// The log keeps a bare pointer to lines_, which the destructor must withdraw before the vector
// goes.
LogCapture::LogCapture() { log().attach(&lines_); }
LogCapture::~LogCapture() { log().detach(&lines_); }

int LogCapture::count(LogLevel level, std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        // An empty fragment is found at position 0, so the default argument counts every line of
        // the level.
        return l.level == level && l.text.find(fragment) != std::string::npos;
    }));
}

bool LogCapture::contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace px
