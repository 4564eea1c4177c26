/*
 * Runs a background thread that polls a loopback listener, takes one connection at a time, parses
 * its request, records it and sends back a status with no body. The test's thread and the server's
 * thread share the request list and the flags for holding and stopping under one mutex, and a
 * single condition variable wakes whoever waits on them. Polling with short timeouts lets the loop
 * look at its limits between connections. The destructor has to stop and join the thread before it
 * closes the listener.
 */
#include "platform/services/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace pxtest {

namespace {

// Returns a bound socket that isn't listening yet, which the caller must close; when binding fails
// it is closed here before the throw.
int bindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket() failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, so tests running at once don't collide;
    // getsockname below reads the choice back.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot bind a loopback port");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Waits at most `ms` for the descriptor to become readable.
bool readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    // A timeout and a failed poll both count as not readable; callers try again until their own
    // deadline.
    return ::poll(&p, 1, ms) > 0;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    std::size_t e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

std::string HttpRequest::header(const std::string& lowerName) const {
    for (const auto& [name, value] : headers)
        if (name == lowerName) return value;
    return "";
}

LoopbackHttpServer::LoopbackHttpServer(std::vector<int> statuses, int maxRequests, std::chrono::seconds lifetime)
    : statuses_(std::move(statuses)), maxRequests_(maxRequests), deadline_(std::chrono::steady_clock::now() + lifetime) {
    listener_ = bindLoopback(port_);
    // The destructor doesn't run when a constructor throws, so the socket is closed by hand here.
    if (::listen(listener_, 8) != 0) {
        ::close(listener_);
        throw std::runtime_error("listen() failed");
    }
    thread_ = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Frees a serve() that is waiting while held, which would otherwise keep join() from
    // returning.
    changed_.notify_all();
    thread_.join();
    ::close(listener_);
}

std::string LoopbackHttpServer::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }

std::vector<HttpRequest> LoopbackHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int LoopbackHttpServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(requests_.size());
}

void LoopbackHttpServer::hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void LoopbackHttpServer::release() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    changed_.notify_all();
}

void LoopbackHttpServer::waitForRequests(int count) {
    std::unique_lock lock(mutex_);
    // stopped_ ends the wait when the server reaches its limits with fewer than count requests.
    changed_.wait(lock, [&] { return stopped_ || static_cast<int>(requests_.size()) >= count; });
}

void LoopbackHttpServer::run() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            // Only recorded requests count towards the maximum; a connection serve() gives up on
            // doesn't.
            if (stopping_ || static_cast<int>(requests_.size()) >= maxRequests_ ||
                std::chrono::steady_clock::now() > deadline_)
                break;
        }
        if (!readable(listener_, 20)) continue;
        int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        serve(connection);
        ::close(connection);
    }
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

void LoopbackHttpServer::serve(int connection) {
    // Reads the head, then as much body as Content-Length says; a client that stalls is given up on.
    std::string data;
    std::size_t headEnd = std::string::npos;
    std::size_t bodySize = 0;
    char buffer[4096];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + bodySize) break;
        if (!readable(connection, 50)) continue;
        ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        data.append(buffer, static_cast<std::size_t>(n));
        // The search covers all data so far, so a blank line split between two reads is still
        // found.
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            std::string head = lower(data.substr(0, headEnd));
            std::size_t at = head.find("\r\ncontent-length:");
            // 17 is the length of the searched text, CRLF included; stoul skips leading blanks and
            // stops at the line's end.
            if (at != std::string::npos) bodySize = std::stoul(head.substr(at + 17));
        }
    }
    if (headEnd == std::string::npos || data.size() < headEnd + 4 + bodySize) return;

    HttpRequest request;
    std::size_t lineEnd = data.find("\r\n");
    std::string requestLine = data.substr(0, lineEnd);
    std::size_t space1 = requestLine.find(' ');
    std::size_t space2 = requestLine.find(' ', space1 + 1);
    request.method = requestLine.substr(0, space1);
    // For "POST /events HTTP/1.1" the spaces are at 4 and 12, so the target is the 7 characters
    // from 5.
    request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
    for (std::size_t at = lineEnd + 2; at < headEnd;) {
        std::size_t end = data.find("\r\n", at);
        if (end == std::string::npos || end > headEnd) end = headEnd;
        std::string line = data.substr(at, end - at);
        std::size_t colon = line.find(':');
        if (colon != std::string::npos) request.headers.emplace_back(lower(line.substr(0, colon)), trim(line.substr(colon + 1)));
        at = end + 2;
    }
    request.body = data.substr(headEnd + 4, bodySize);

    int status;
    {
        std::unique_lock lock(mutex_);
        requests_.push_back(std::move(request));
        // The request just added is counted, so the index is size - 1, capped at the last status:
        // with {500, 200} the first request gets 500, later ones 200.
        status = statuses_.empty() ? 200 : statuses_[std::min(requests_.size(), statuses_.size()) - 1];
        changed_.notify_all();
        // The request is already visible to waitForRequests() while its answer is held; wait()
        // gives up the mutex, so release() and the destructor can get in.
        changed_.wait(lock, [this] { return !held_ || stopping_; });
    }
    std::string answer = "HTTP/1.1 " + std::to_string(status) + " Test\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
}

RefusingPort::RefusingPort() { socket_ = bindLoopback(port_); }
RefusingPort::~RefusingPort() { ::close(socket_); }
std::string RefusingPort::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }

}  // namespace pxtest
