#pragma once
// Posts analytics batches over HTTP on a worker thread of its own, so that a slow endpoint never
// holds up a frame. One batch is out at a time: the main thread hands one over with post(), then
// collects the answer with takeResult() (each frame) or waitResult() (at quit, in tests), or cuts
// it short with cancel(). The worker makes its own libcurl requests and touches nothing else: no
// queue, no log.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace px {

struct HttpSettings {
    std::string url;  // http:// or https://
    std::string key;  // sent as "Authorization: Bearer <key>" when not empty; never logged
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds totalTimeout{8000};  // the whole request, connection included
};

struct BatchResult {
    std::vector<std::int64_t> ids;  // the events the batch carried
    bool delivered = false;         // the endpoint answered 2xx
    long status = 0;                // the HTTP status, 0 when no answer came
    std::string error;              // why there was no answer (connection refused, timeout, ...)
};

class BatchSender {
public:
    explicit BatchSender(HttpSettings settings);
    // Waits for a request in flight to end (it is cut short); its result is discarded.
    ~BatchSender();
    BatchSender(const BatchSender&) = delete;
    BatchSender& operator=(const BatchSender&) = delete;

    // True from post() until its result has been taken.
    bool busy() const;
    // Starts posting `body` (JSON) on the worker. Requires !busy().
    void post(std::vector<std::int64_t> ids, std::string body);
    // The result of the batch posted, once its answer has come; nothing while it is still out or
    // when no batch is out. Never blocks.
    std::optional<BatchResult> takeResult();
    // Blocks until the batch posted has its answer (at most about totalTimeout) and returns it.
    // Requires busy().
    BatchResult waitResult();
    // The same, waiting no later than `until`: nothing when the answer has not come by then (the
    // batch is still out). Requires busy().
    std::optional<BatchResult> waitResult(std::chrono::steady_clock::time_point until);
    // Cuts the batch out short, within milliseconds, and discards it: whether the endpoint got it is
    // unknown. Does nothing when no batch is out; !busy() afterwards.
    void cancel();

private:
    struct Multi;

    void run();
    BatchResult send(const std::vector<std::int64_t>& ids, const std::string& body);
    // Wakes the worker out of its wait on the network, so that it sees a cancel or the stop.
    void wakeWorker();

    HttpSettings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopping_{false};   // read by the worker between waits on the network
    std::atomic<bool> cancelling_{false}; // the same, for the batch out only
    std::unique_ptr<Multi> multi_;        // the worker's libcurl handle, made with the worker
    bool busy_ = false;
    std::optional<std::pair<std::vector<std::int64_t>, std::string>> job_;
    std::optional<BatchResult> result_;
    // Declared last: started after everything it reads exists, joined before it goes.
    std::thread worker_;
};

}  // namespace px
