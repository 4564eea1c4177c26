#include "platform/services/BatchSender.h"

#include "platform/services/SharedLibrary.h"

#include <curl/curl.h>

#include <cassert>
#include <exception>
#include <memory>

namespace px {

namespace {

// libcurl's functions, from the library opened with the first batch: a run that sends nothing never
// loads libcurl or the TLS and name libraries behind it.
struct CurlLibrary {
    SharedLibrary library{"libcurl.so.4"};
#define PX_CURL_FUNCTION(name) decltype(&curl_##name) name = library.function<decltype(&curl_##name)>("curl_" #name)
    PX_CURL_FUNCTION(global_init);
    PX_CURL_FUNCTION(easy_init);
    PX_CURL_FUNCTION(easy_cleanup);
    PX_CURL_FUNCTION(easy_setopt);
    PX_CURL_FUNCTION(easy_getinfo);
    PX_CURL_FUNCTION(easy_strerror);
    PX_CURL_FUNCTION(slist_append);
    PX_CURL_FUNCTION(slist_free_all);
    PX_CURL_FUNCTION(multi_init);
    PX_CURL_FUNCTION(multi_cleanup);
    PX_CURL_FUNCTION(multi_add_handle);
    PX_CURL_FUNCTION(multi_remove_handle);
    PX_CURL_FUNCTION(multi_perform);
    PX_CURL_FUNCTION(multi_poll);
    PX_CURL_FUNCTION(multi_wakeup);
    PX_CURL_FUNCTION(multi_info_read);
    PX_CURL_FUNCTION(multi_strerror);
#undef PX_CURL_FUNCTION
};

// libcurl, loaded and set up on the first call; null when it cannot be loaded, with the reason in `why`.
const CurlLibrary* loadCurl(std::string* why = nullptr) {
    static std::string error;
    static const CurlLibrary* const library = []() -> const CurlLibrary* {
        try {
            static const CurlLibrary loaded;
            loaded.global_init(CURL_GLOBAL_DEFAULT);
            return &loaded;
        } catch (const std::exception& e) {
            error = e.what();
            return nullptr;
        }
    }();
    if (!library && why) *why = error;
    return library;
}

// Only for code that runs once loadCurl() has succeeded.
const CurlLibrary& curl() { return *loadCurl(); }

struct EasyDeleter {
    void operator()(CURL* handle) const { curl().easy_cleanup(handle); }
};
// A request handed to the multi handle for the time of its transfer.
class Attached {
public:
    Attached(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) { curl().multi_add_handle(multi_, easy_); }
    ~Attached() { curl().multi_remove_handle(multi_, easy_); }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

private:
    CURLM* multi_;
    CURL* easy_;
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl().slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// The answer's body is of no use to us; reading it keeps the connection reusable.
size_t discardBody(char*, size_t size, size_t count, void*) { return size * count; }


}  // namespace

// The worker waits on the network through a multi handle, which another thread can wake at once
// (curl_multi_wakeup is thread-safe); a plain easy request would notice a cancel only after up to a second.
struct BatchSender::Multi {
    CURLM* handle = loadCurl() ? curl().multi_init() : nullptr;
    ~Multi() {
        if (handle) curl().multi_cleanup(handle);
    }
};

BatchSender::BatchSender(HttpSettings settings) : settings_(std::move(settings)) {}

BatchSender::~BatchSender() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    wakeWorker();
    worker_.join();
}

void BatchSender::wakeWorker() {
    if (multi_ && multi_->handle) curl().multi_wakeup(multi_->handle);
}

bool BatchSender::busy() const {
    std::lock_guard lock(mutex_);
    return busy_;
}

void BatchSender::post(std::vector<std::int64_t> ids, std::string body) {
    {
        std::lock_guard lock(mutex_);
        assert(!busy_);
        busy_ = true;
        job_.emplace(std::move(ids), std::move(body));
    }
    // The worker starts with the first batch, so a client that never sends has no thread.
    if (!worker_.joinable()) {
        multi_ = std::make_unique<Multi>();
        worker_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
}

std::optional<BatchResult> BatchSender::takeResult() {
    std::lock_guard lock(mutex_);
    if (!result_) return std::nullopt;
    std::optional<BatchResult> taken = std::move(result_);
    result_.reset();
    busy_ = false;
    return taken;
}

BatchResult BatchSender::waitResult() {
    std::unique_lock lock(mutex_);
    assert(busy_);
    wake_.wait(lock, [this] { return result_.has_value(); });
    BatchResult taken = std::move(*result_);
    result_.reset();
    busy_ = false;
    return taken;
}

std::optional<BatchResult> BatchSender::waitResult(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mutex_);
    assert(busy_);
    if (!wake_.wait_until(lock, until, [this] { return result_.has_value(); })) return std::nullopt;
    std::optional<BatchResult> taken = std::move(result_);
    result_.reset();
    busy_ = false;
    return taken;
}

void BatchSender::cancel() {
    std::unique_lock lock(mutex_);
    if (!busy_) return;
    cancelling_ = true;
    wakeWorker();
    wake_.wait(lock, [this] { return result_.has_value(); });
    result_.reset();
    busy_ = false;
    cancelling_ = false;
}

void BatchSender::run() {
    for (;;) {
        std::pair<std::vector<std::int64_t>, std::string> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || job_.has_value(); });
            if (stopping_) return;
            job = std::move(*job_);
            job_.reset();
        }
        BatchResult result = send(job.first, job.second);
        {
            std::lock_guard lock(mutex_);
            result_ = std::move(result);
        }
        wake_.notify_all();
    }
}

BatchResult BatchSender::send(const std::vector<std::int64_t>& ids, const std::string& body) {
    // One handle per batch keeps the worker free of state between batches; a batch goes out at
    // most every few seconds, so connection reuse would buy nothing.
    BatchResult result;
    result.ids = ids;
    if (!loadCurl(&result.error)) return result;
    Easy easy(curl().easy_init());
    if (!easy) {
        result.error = "cannot start an HTTP request";
        return result;
    }
    HeaderList headers(curl().slist_append(nullptr, "Content-Type: application/json"));
    // Without this libcurl asks for "100 Continue" on bodies over 1 KiB and waits a second for it.
    if (headers && !curl().slist_append(headers.get(), "Expect:")) headers.reset();
    // curl_slist_append returns the list it was given, or nothing when it could not grow it.
    if (headers && !settings_.key.empty() &&
        !curl().slist_append(headers.get(), ("Authorization: Bearer " + settings_.key).c_str()))
        headers.reset();
    if (!headers) {
        result.error = "cannot build the request headers";
        return result;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* h = easy.get();
    curl().easy_setopt(h, CURLOPT_URL, settings_.url.c_str());
    curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(h, CURLOPT_POST, 1L);
    curl().easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
    curl().easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl().easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connectTimeout.count()));
    curl().easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.totalTimeout.count()));
    curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, discardBody);
    curl().easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);

    CURLM* multi = multi_->handle;
    if (!multi) {
        result.error = "cannot start an HTTP request";
        return result;
    }
    Attached attached(multi, h);
    int running = 1;
    CURLMcode status = CURLM_OK;
    while (status == CURLM_OK) {
        status = curl().multi_perform(multi, &running);
        if (status != CURLM_OK || running == 0) break;
        if (stopping_ || cancelling_) {
            result.error = "cut short";
            return result;
        }
        status = curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    if (status != CURLM_OK) {
        result.error = curl().multi_strerror(status);
        return result;
    }
    CURLcode code = CURLE_GOT_NOTHING;
    int left = 0;
    while (CURLMsg* message = curl().multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == h) code = message->data.result;
    if (code != CURLE_OK) {
        result.error = errorText[0] ? errorText : curl().easy_strerror(code);
        return result;
    }
    curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
    result.delivered = result.status >= 200 && result.status < 300;
    return result;
}

}  // namespace px
