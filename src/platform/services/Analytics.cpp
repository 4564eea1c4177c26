/*
 * Reported events go into the stored queue first and are sent from there later. tick() and flush()
 * both drive the same cycle: startBatch() reads the oldest rows and hands them to the sender, and
 * apply() takes the answer, removing the rows on success or setting the retry time on failure.
 * Rows stay in the queue while their batch is out, so an interrupted send needs no undoing.
 * queued_ mirrors the queue's size, and a null sender_ means there is no endpoint. The functions
 * at the end keep one shared client, tied to the path of its queue file.
 */
#include "platform/services/Analytics.h"

#include "platform/content/Resources.h"
#include "platform/services/Log.h"
#include "platform/services/Storage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace px {

namespace {

using Json = nlohmann::ordered_json;

// Game text is expected to be UTF-8; anything else is sent with replacement characters rather than dropped.
std::string dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string environment(const char* name) {
    // getenv gives null for an unset variable, which a std::string cannot be built from; unset and
    // empty thus read the same.
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isHttpAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// A header value must be visible ASCII: anything else could end the header early or forge another.
bool fitsInHeader(const std::string& key) {
    // Bytes from 0x80 up fail whether char is signed (negative, so below 0x20) or unsigned. An
    // empty key passes, which keeps the key optional.
    return std::all_of(key.begin(), key.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

// The event as it is listed and sent; nothing when its stored parameters are not a JSON object,
// which only a hand-edited file can hold.
std::optional<Json> eventJson(const QueuedEvent& event) {
    Json params;
    try {
        params = Resources::parseJson(event.params, "analytics event " + std::to_string(event.id));
    } catch (const ContentError&) {
        return std::nullopt;
    }
    // Valid JSON such as [1] parses without an error but is still no parameter object.
    if (!params.is_object()) return std::nullopt;
    return Json{{"name", event.name}, {"params", std::move(params)}};
}

}  // namespace

AnalyticsSettings AnalyticsSettings::fromEnvironment() {
    AnalyticsSettings settings;
    // openAnalyticsEarly() and analytics() build this same path and compare it as text, so the
    // three must stay in step.
    settings.queueFile = storage().path("analytics.db");
    settings.http.url = environment("PHALANX_ANALYTICS_URL");
    settings.http.key = environment("PHALANX_ANALYTICS_KEY");
    return settings;
}

Analytics::Analytics(AnalyticsSettings settings, std::unique_ptr<EventQueue> opening)
    : queue_(opening ? std::move(opening) : std::make_unique<EventQueue>(settings.queueFile, kQueueLimit)) {
    // Events left from an earlier run count too: with 30 or more waiting, the first tick() already
    // starts a batch.
    queued_ = queue_->size();
    // Neither the address nor the key is written to the log: either may carry a secret.
    if (settings.http.url.empty()) return;
    if (!isHttpAddress(settings.http.url)) {
        log().error("PHALANX_ANALYTICS_URL is not an http:// or https:// address; analytics events stay queued");
        return;
    }
    if (!fitsInHeader(settings.http.key)) {
        log().error("PHALANX_ANALYTICS_KEY holds characters that cannot go in a header; analytics events stay queued");
        return;
    }
    sender_ = std::make_unique<BatchSender>(std::move(settings.http));
}

// sender_ is declared after queue_ and so is destroyed first, joining its worker; the result is
// not applied, so the rows stay.
Analytics::~Analytics() = default;

void Analytics::reportEvent(std::string_view name, const EventParameters& params) {
    if (name.empty()) {
        log().error("An analytics event without a name was not stored");
        return;
    }
    // Starting from an object makes an event without parameters store {}; a default Json would
    // store null, which eventJson() rejects.
    Json object = Json::object();
    for (const auto& [key, value] : params) object[key] = value;
    int dropped = queue_->push(name, dump(object));
    // In a full queue a push that drops one old event adds 1 - 1 = 0. A negative return leaves the
    // count alone.
    if (dropped >= 0) queued_ += 1 - dropped;
}

void Analytics::tick(double realSeconds) {
    // A clock that jumps backwards, or a NaN, must not stall the timers.
    if (!(realSeconds > 0.0)) realSeconds = 0.0;
    runningTime_ += realSeconds;
    sinceLastBatch_ += realSeconds;
    if (!sender_) return;
    if (sender_->busy()) {
        std::optional<BatchResult> result = sender_->takeResult();
        if (!result) return;
        apply(*result);
    }
    if (queued_ == 0 || runningTime_ < retryAt_) return;
    // The retry time has passed by here, so an earlier failure is reason enough: 3 events that
    // failed go out again after 5 s instead of waiting for the 30 s interval.
    bool due = queued_ >= kSendAtCount || sinceLastBatch_ >= kSendInterval || failures_ > 0;
    if (due) startBatch();
}

void Analytics::flush(double seconds) {
    if (!sender_) return;
    // One deadline is shared by all the batches of this call, not renewed for each.
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    for (;;) {
        // A batch that tick() left out is waited for first, since the sender holds one at a time.
        if (!sender_->busy() && (queued_ == 0 || !startBatch())) return;
        std::optional<BatchResult> result = sender_->waitResult(until);
        if (!result) {
            // cancel() waits for the worker to give up and discards its result, leaving the sender
            // idle.
            sender_->cancel();
            log().info("Analytics: no time left to send at quit; {} event(s) stay queued for the next start", queued_);
            return;
        }
        apply(*result);
        if (!result->delivered) return;
    }
}

void Analytics::waitForSend() {
    if (sender_ && sender_->busy()) apply(sender_->waitResult());
}

bool Analytics::sending() const { return sender_ && sender_->busy(); }

double Analytics::retryDelay() const {
    if (failures_ == 0) return 0.0;
    // Failures 1, 2, 3 give 5, 10, 20 s; the seventh would give 320 and is capped at 300.
    return std::min(kFirstRetryDelay * std::pow(2.0, failures_ - 1), kLongestRetryDelay);
}

std::vector<std::string> Analytics::queuedEventLines() {
    std::vector<std::string> lines;
    for (const QueuedEvent& event : queue_->oldest(kQueueLimit)) {
        // Listing leaves damaged events in the queue; startBatch() is what removes them.
        if (std::optional<Json> json = eventJson(event)) lines.push_back(dump(*json));
        else log().error("Analytics event {} in {} has damaged parameters: {}", event.id, queue_->file(), event.params);
    }
    return lines;
}

// Needs a sender that is not busy. Returns false when no event could be sent, and then nothing is
// out to wait for.
bool Analytics::startBatch() {
    Json batch = Json::array();
    std::vector<std::int64_t> ids;
    std::vector<std::int64_t> damaged;
    for (const QueuedEvent& event : queue_->oldest(kBatchSize)) {
        if (std::optional<Json> json = eventJson(event)) {
            Json sent{{"id", event.uid}};
            sent.update(*json);
            batch.push_back(std::move(sent));
            // These are the queue's row ids, which apply() removes by; the endpoint sees the uid
            // instead.
            ids.push_back(event.id);
        } else {
            // Such an event can never be sent; kept, it would stop every batch behind it.
            log().error("Analytics event {} in {} has damaged parameters and was dropped: {}", event.id, queue_->file(), event.params);
            damaged.push_back(event.id);
        }
    }
    if (!damaged.empty() && queue_->remove(damaged)) queued_ = queue_->size();
    if (ids.empty()) return false;
    sender_->post(std::move(ids), dump(Json{{"events", std::move(batch)}}));
    sinceLastBatch_ = 0.0;
    return true;
}

void Analytics::apply(const BatchResult& result) {
    if (result.delivered) {
        failures_ = 0;
        retryAt_ = 0.0;
        // Events may have been added or dropped while the batch was out, so the size is read
        // afresh rather than reduced by the batch's count. If the removal fails, the rows are sent
        // again.
        if (queue_->remove(result.ids)) queued_ = queue_->size();
        log().info("Analytics: delivered {} event(s)", result.ids.size());
        return;
    }
    // Counted before retryDelay() is called, which depends on it: the first failure must give 5 s,
    // not 0.
    ++failures_;
    retryAt_ = runningTime_ + retryDelay();
    std::string reason = result.status != 0 ? "HTTP " + std::to_string(result.status) : result.error;
    log().error("Analytics: a batch of {} event(s) was not delivered ({}); next try in {} s", result.ids.size(), reason,
                retryDelay());
}

namespace {
std::unique_ptr<Analytics>& sharedClient() {
    static std::unique_ptr<Analytics> client;
    return client;
}
std::string& sharedQueueFile() {
    static std::string file;
    return file;
}
std::unique_ptr<EventQueue>& earlyQueue() {
    static std::unique_ptr<EventQueue> queue;
    return queue;
}
}  // namespace

void openAnalyticsEarly() {
    const std::string file = storage().path("analytics.db");
    if (sharedClient() && sharedQueueFile() == file) return;
    if (!earlyQueue() || earlyQueue()->file() != file) earlyQueue() = std::make_unique<EventQueue>(file, Analytics::kQueueLimit);
}

Analytics& analytics() {
    // A change of data folder (a test, the tools) opens the queue of the new folder.
    std::string file = storage().path("analytics.db");
    auto& client = sharedClient();
    if (!client || sharedQueueFile() != file) {
        // The old client goes before the new one is built, so two are never alive together.
        // References from earlier calls are invalid from here on.
        client.reset();
        std::unique_ptr<EventQueue> opening;
        if (earlyQueue() && earlyQueue()->file() == file) opening = std::move(earlyQueue());
        // Drops an early queue opened for another folder; after the move above it is already null.
        earlyQueue().reset();
        client = std::make_unique<Analytics>(AnalyticsSettings::fromEnvironment(), std::move(opening));
        sharedQueueFile() = file;
    }
    return *client;
}

Analytics* analyticsIfOpen() { return sharedClient().get(); }

}  // namespace px
