#pragma once
// A tiny HTTP endpoint on 127.0.0.1 for tests of the analytics client. It answers each request with
// the next status of its script (the last one repeats), records what it received, and stops by
// itself after a bounded number of requests or a bounded time.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pxtest {

struct HttpRequest {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string body;

    // The value of the header, or "" when absent.
    std::string header(const std::string& lowerName) const;
};

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(std::vector<int> statuses, int maxRequests = 32,
                                std::chrono::seconds lifetime = std::chrono::seconds(60));
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string url() const;
    std::vector<HttpRequest> requests() const;
    int requestCount() const;

    // While held, a request is read and recorded but not answered (a slow endpoint).
    void hold();
    void release();
    // Blocks until at least `count` requests have been recorded, or the server has stopped.
    void waitForRequests(int count);

private:
    void run();
    void serve(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::vector<int> statuses_;
    int maxRequests_;
    std::chrono::steady_clock::time_point deadline_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<HttpRequest> requests_;
    bool held_ = false;
    bool stopping_ = false;
    bool stopped_ = false;
    std::thread thread_;
};

// A loopback port on which nothing listens: connecting to it is refused at once. The port stays
// reserved (bound, not listening) while the object lives, so no other test can take it.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::string url() const;

private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace pxtest
