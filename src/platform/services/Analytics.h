#pragma once
// The analytics client. The game reports events (a name and text parameters in order); they wait
// in a durable queue in the data folder ("analytics.db") and go to the endpoint named by the
// setting PHALANX_ANALYTICS_URL as JSON batches:
//   {"events": [{"id": "3f0c...", "name": "level_start", "params": {"level_number": "3"}}, ...]}
// An event leaves the queue only once the endpoint has answered 2xx for its batch, so delivery is
// at least once: a batch whose answer is lost is sent again. The id, a random UUID given when the
// event is queued and sent with every copy, lets the endpoint drop the copies.
//
// Main thread only. The engine calls tick() once per frame and flush() at application quit; the
// HTTP request itself runs on a worker thread, so a slow endpoint never holds up a frame.
#include "platform/services/BatchSender.h"
#include "platform/services/EventQueue.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace px {

// Parameters in the order they were given; keys are expected to be distinct (a repeated key keeps
// its first place and takes the last value).
using EventParameters = std::vector<std::pair<std::string, std::string>>;

struct AnalyticsSettings {
    std::string queueFile;  // the SQLite file of the queue
    HttpSettings http;      // an empty url means no endpoint: events stay queued

    // The queue in the data folder, the endpoint from PHALANX_ANALYTICS_URL and the optional key
    // from PHALANX_ANALYTICS_KEY.
    static AnalyticsSettings fromEnvironment();
};

class Analytics {
public:
    static constexpr int kSendAtCount = 30;          // this many queued events start a batch at once
    static constexpr double kSendInterval = 30.0;    // seconds of running time between batches otherwise
    static constexpr int kBatchSize = 100;           // most events in one batch
    static constexpr int kQueueLimit = 1000;         // most events kept; the oldest go first
    static constexpr double kFirstRetryDelay = 5.0;  // seconds after a failed batch, doubled after each
    static constexpr double kLongestRetryDelay = 300.0;
    static constexpr double kQuitSeconds = 1.5;      // the longest flush() holds up quitting

    // Opens (or creates) the queue, or takes `opening`, a queue of settings.queueFile already opening.
    // An endpoint that is not an http:// or https:// address, or a key that a header cannot carry,
    // is refused with an error line: events then stay queued.
    explicit Analytics(AnalyticsSettings settings, std::unique_ptr<EventQueue> opening = nullptr);
    // A batch still out is cut short and stays queued.
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Stores the event; it survives the process being killed once this returns, and costs the frame no
    // wait for the disk. Never sends by itself: the next tick() does.
    void reportEvent(std::string_view name, const EventParameters& params);
    // Once per frame, with the real seconds since the last call. Collects the answer of the batch
    // out, if it has come, and starts the next batch when one is due: kSendAtCount events queued,
    // kSendInterval seconds since the last batch, or the retry time after a failure. Never blocks.
    void tick(double realSeconds);
    // At application quit: sends the queued events now, batch after batch, waiting for each answer,
    // whatever the retry delay; stops at the first batch that fails, and after `seconds` in all: the
    // batch then out is cut short, and what is not delivered stays queued for the next start.
    // Does nothing without an endpoint.
    void flush(double seconds = kQuitSeconds);
    // Blocks until the batch out, if any, has its answer, and applies it as tick() would.
    void waitForSend();

    int queuedCount() const { return queued_; }
    // False when the queue file could not be opened (logged): events are then not kept.
    bool queueOpen() const { return queue_->usable(); }
    // The queued events, oldest first, one JSON object a line, parameters in reporting order, as
    // they are sent but for the id: {"name":"level_finish","params":{"level_number":"3","result":"Win"}}
    std::vector<std::string> queuedEventLines();
    // True while a batch is out.
    bool sending() const;
    // True when an endpoint is set and usable.
    bool canSend() const { return sender_ != nullptr; }
    // Seconds that the last failures impose before the next try (0 after a delivered batch).
    double retryDelay() const;
    // Seconds of running time counted by tick().
    double runningTime() const { return runningTime_; }

private:
    bool startBatch();
    void apply(const BatchResult& result);

    std::unique_ptr<EventQueue> queue_;
    std::unique_ptr<BatchSender> sender_;
    int queued_ = 0;
    double runningTime_ = 0.0;
    double sinceLastBatch_ = 0.0;
    int failures_ = 0;
    double retryAt_ = 0.0;
};

// The client's shared instance for the current data folder, made on first use from
// AnalyticsSettings::fromEnvironment() and made anew when the data folder changes.
Analytics& analytics();
// The shared client if something has used it, else nullptr (the frame ticks only a client in use).
Analytics* analyticsIfOpen();
// Starts opening the current data folder's queue now, on the queue's own thread, for analytics() to
// take when first used: the app calls it before loading the scene, so the opening runs alongside.
void openAnalyticsEarly();

}  // namespace px
