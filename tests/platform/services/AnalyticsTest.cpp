#include "platform/services/LoopbackHttpServer.h"
#include "platform/core/Random.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "platform/services/Sqlite.h"
#include "platform/services/Storage.h"
#include "support/Engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using px::Analytics;
using px::AnalyticsSettings;
using px::EventParameters;
using px::LogLevel;
using pxtest::LoopbackHttpServer;
using pxtest::RefusingPort;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::tempDir("analytics");
        // A proxy from the environment must not stand between the client and the loopback endpoint.
        ::setenv("no_proxy", "127.0.0.1", 1);
        px::log().setConsole(false);
    }
    void TearDown() override {
        px::log().setConsole(true);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    AnalyticsSettings settings(const std::string& url = "", const std::string& key = "") const {
        AnalyticsSettings s;
        s.queueFile = (dir_ / "analytics.db").string();
        s.http.url = url;
        s.http.key = key;
        s.http.connectTimeout = std::chrono::milliseconds(2000);
        s.http.totalTimeout = std::chrono::milliseconds(5000);
        return s;
    }

    static void reportNumbered(Analytics& client, int count, int first = 0) {
        for (int i = first; i < first + count; ++i) client.reportEvent("level_start", {{"level_number", std::to_string(i)}});
    }

    // The level numbers of the events in one posted batch, in order.
    static std::vector<int> levelsIn(const pxtest::HttpRequest& request) {
        std::vector<int> levels;
        ordered_json batch = ordered_json::parse(request.body);
        for (const auto& event : batch.at("events"))
            levels.push_back(std::stoi(event.at("params").at("level_number").get<std::string>()));
        return levels;
    }

    // A fresh data folder, for a table of cases that each need an empty queue.
    void freshFolder() { dir_ = test::tempDir("analytics"); }

    static std::vector<int> range(int first, int count) {
        std::vector<int> r;
        for (int i = first; i < first + count; ++i) r.push_back(i);
        return r;
    }

    fs::path dir_;
    px::LogCapture logged_;
};

// Text with quotes, SQL, JSON metacharacters and non-ASCII must come back exactly as reported, in
// the order reported, parameters in their given order (not sorted).
TEST_F(AnalyticsTest, QueuedEventsSurviveTheClientAndKeepTheirText) {
    struct Case {
        std::string name;
        EventParameters params;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"level_start", {{"level_number", "3"}}, R"({"name":"level_start","params":{"level_number":"3"}})"},
        {"level_finish", {{"level_number", "21"}, {"result", "Win"}},
         R"({"name":"level_finish","params":{"level_number":"21","result":"Win"}})"},
        {"order", {{"zeta", "1"}, {"alpha", "2"}}, R"({"name":"order","params":{"zeta":"1","alpha":"2"}})"},
        {"x'); DROP TABLE events; --", {{"k\"ey", "va'l\nue"}},
         R"({"name":"x'); DROP TABLE events; --","params":{"k\"ey":"va'l\nue"}})"},
        {"Spartan", {{"héros", "Λεωνίδας"}}, R"({"name":"Spartan","params":{"héros":"Λεωνίδας"}})"},
        {"no_params", {}, R"({"name":"no_params","params":{}})"},
    };
    {
        Analytics client(settings());
        for (const Case& c : cases) client.reportEvent(c.name, c.params);
    }
    Analytics reopened(settings());
    std::vector<std::string> lines = reopened.queuedEventLines();
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(lines[i], cases[i].line) << "event " << i;
    EXPECT_EQ(reopened.queuedCount(), static_cast<int>(cases.size()));
}

TEST_F(AnalyticsTest, EventsSurviveTheProcessBeingKilled) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child reports, says so, and waits to be killed: nothing of it may return into the test runner.
        ::close(ready[0]);
        Analytics client(settings());
        reportNumbered(client, 5);
        char done = 1;
        if (::write(ready[1], &done, 1) != 1) ::_exit(2);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char done = 0;
    ASSERT_EQ(::read(ready[0], &done, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    Analytics survivor(settings());
    std::vector<std::string> lines = survivor.queuedEventLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines.front(), R"({"name":"level_start","params":{"level_number":"0"}})");
    EXPECT_EQ(lines.back(), R"({"name":"level_start","params":{"level_number":"4"}})");
}

// Closing leaves the journal beside the queue (folding it in syncs the disk at every quit); the next
// opening folds a journal grown long, so it never grows without end, and every event is still there.
TEST_F(AnalyticsTest, TheJournalIsKeptAtCloseAndFoldedOnceLong) {
    const fs::path journal = dir_ / "analytics.db-wal";
    const std::string padding(2000, 'p');
    int reported = 0;
    {
        Analytics client(settings());
        while (!fs::exists(journal) || fs::file_size(journal) <= px::EventQueue::kFoldJournalBytes)
            client.reportEvent("level_start", {{"level_number", std::to_string(reported++)}, {"pad", padding}});
    }
    ASSERT_TRUE(fs::exists(journal));
    EXPECT_GT(fs::file_size(journal), px::EventQueue::kFoldJournalBytes) << "kept as it was at close";
    {
        Analytics reopened(settings());
        EXPECT_EQ(reopened.queuedCount(), reported);
        EXPECT_LT(fs::file_size(journal), px::EventQueue::kFoldJournalBytes / 10) << "folded into the queue";
        reopened.reportEvent("level_finish", {{"level_number", "1"}});
    }
    Analytics last(settings());
    EXPECT_EQ(last.queuedCount(), reported + 1);
    EXPECT_EQ(last.queuedEventLines().back(), R"({"name":"level_finish","params":{"level_number":"1"}})");
    EXPECT_EQ(logged_.count(LogLevel::Error), 0);
}

// The app opens the data folder's queue before the scene loads; the client made at the first event
// takes that queue, and a damaged file found by the early opening is reported then.
TEST_F(AnalyticsTest, AQueueOpenedEarlyServesTheClientAndReportsItsDamageWhenUsed) {
    dir_ = test::tempDir("analytics-early");  // a folder no shared client of an earlier test has open
    test::writeFile((dir_ / "analytics.db").string(), "not a database");
    px::storage().setDataDir(dir_.string());
    px::openAnalyticsEarly();
    px::analytics().reportEvent("level_start", {{"level_number", "7"}});
    EXPECT_EQ(logged_.count(LogLevel::Error, "analytics.db.damaged"), 1);
    EXPECT_EQ(px::analytics().queuedEventLines(), std::vector<std::string>{R"({"name":"level_start","params":{"level_number":"7"}})"});
    px::storage().setDataDir("");
}

TEST_F(AnalyticsTest, WithoutAnEndpointEventsStayQueued) {
    Analytics client(settings());
    reportNumbered(client, 40);
    client.tick(120.0);
    client.flush();
    EXPECT_FALSE(client.canSend());
    EXPECT_EQ(client.queuedCount(), 40);
}

TEST_F(AnalyticsTest, TheQueueKeepsTheNewestThousand) {
    Analytics client(settings());
    reportNumbered(client, Analytics::kQueueLimit + 3);
    EXPECT_EQ(client.queuedCount(), Analytics::kQueueLimit);
    std::vector<std::string> lines = client.queuedEventLines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(Analytics::kQueueLimit));
    EXPECT_EQ(lines.front(), R"({"name":"level_start","params":{"level_number":"3"}})");
    EXPECT_EQ(lines.back(), R"({"name":"level_start","params":{"level_number":"1002"}})");
    EXPECT_EQ(logged_.count(LogLevel::Error, "dropped the oldest 1 event(s)"), 3);
}

// What starts a batch: the count of queued events, or the time since the last batch.
TEST_F(AnalyticsTest, ABatchStartsAtThirtyEventsOrAfterThirtySeconds) {
    struct Case {
        int events;
        double seconds;
        bool sends;
    };
    const Case cases[] = {{29, 0.0, false}, {30, 0.0, true}, {1, 29.5, false}, {1, 30.0, true}, {0, 60.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.events << " events, " << c.seconds << " s");
        freshFolder();
        LoopbackHttpServer server({200});
        Analytics client(settings(server.url()));
        reportNumbered(client, c.events);
        client.tick(c.seconds);
        EXPECT_EQ(client.sending(), c.sends);
        client.waitForSend();
        EXPECT_EQ(server.requestCount(), c.sends ? 1 : 0);
        EXPECT_EQ(client.queuedCount(), c.sends ? 0 : c.events);
    }
}

TEST_F(AnalyticsTest, ADeliveredBatchCarriesTheEventsInOrderWithTheKeyInAHeader) {
    LoopbackHttpServer server({200});
    Analytics client(settings(server.url(), "k3y-Sp4rta"));
    client.reportEvent("level_finish", {{"level_number", "7"}, {"result", "Win"}});
    reportNumbered(client, 29);
    client.tick(1.0 / 60.0);
    client.waitForSend();

    ASSERT_EQ(server.requestCount(), 1);
    pxtest::HttpRequest request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/events");
    EXPECT_EQ(request.header("content-type"), "application/json");
    EXPECT_EQ(request.header("authorization"), "Bearer k3y-Sp4rta");
    ordered_json events = ordered_json::parse(request.body).at("events");
    ASSERT_EQ(events.size(), 30u);
    for (auto& event : events) event.erase("id");  // the ids have a test of their own
    EXPECT_EQ(events[0].dump(), R"({"name":"level_finish","params":{"level_number":"7","result":"Win"}})");
    EXPECT_EQ(events[29].dump(), R"({"name":"level_start","params":{"level_number":"28"}})");
    EXPECT_EQ(client.queuedCount(), 0);
    EXPECT_FALSE(logged_.contains("k3y-Sp4rta"));
}

TEST_F(AnalyticsTest, FlushSendsEverythingInBatchesOfAHundred) {
    LoopbackHttpServer server({200});
    Analytics client(settings(server.url()));
    reportNumbered(client, 250);
    client.flush();
    std::vector<pxtest::HttpRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(levelsIn(requests[0]), range(0, 100));
    EXPECT_EQ(levelsIn(requests[1]), range(100, 100));
    EXPECT_EQ(levelsIn(requests[2]), range(200, 50));
    EXPECT_EQ(client.queuedCount(), 0);
}

// The frame is not held up by a slow endpoint, and events reported meanwhile are not taken for sent.
TEST_F(AnalyticsTest, ASlowEndpointDoesNotHoldTheFrame) {
    LoopbackHttpServer server({200});
    server.hold();
    Analytics client(settings(server.url()));
    reportNumbered(client, 30);
    client.tick(0.0);
    server.waitForRequests(1);
    for (int frame = 0; frame < 10; ++frame) client.tick(1.0 / 60.0);
    EXPECT_TRUE(client.sending());
    reportNumbered(client, 2, 30);
    EXPECT_EQ(client.queuedCount(), 32);
    server.release();
    client.waitForSend();
    EXPECT_EQ(client.queuedCount(), 2);
    EXPECT_EQ(client.queuedEventLines().front(), R"({"name":"level_start","params":{"level_number":"30"}})");
}

// A failed batch stays queued; the next try waits 5 s, then 10 s, ...; a later 2xx clears it.
TEST_F(AnalyticsTest, AFailingEndpointKeepsTheEventsAndBacksOff) {
    struct Case {
        const char* what;
        bool refuse;
    };
    for (Case c : {Case{"HTTP 500", false}, Case{"refused", true}}) {
        SCOPED_TRACE(c.what);
        freshFolder();
        logged_.clear();
        LoopbackHttpServer server({500, 503, 200});
        RefusingPort refusing;
        Analytics client(settings(c.refuse ? refusing.url() : server.url(), "never-logged-key"));
        reportNumbered(client, 30);

        client.tick(0.0);
        client.waitForSend();
        EXPECT_EQ(client.queuedCount(), 30);
        EXPECT_DOUBLE_EQ(client.retryDelay(), 5.0);
        EXPECT_EQ(logged_.count(LogLevel::Error, "not delivered"), 1);
        if (!c.refuse) {
            EXPECT_TRUE(logged_.contains("HTTP 500"));
        }

        client.tick(4.9);
        EXPECT_FALSE(client.sending());
        client.tick(0.1);
        EXPECT_TRUE(client.sending());
        client.waitForSend();
        EXPECT_EQ(client.queuedCount(), 30);
        EXPECT_DOUBLE_EQ(client.retryDelay(), 10.0);

        client.tick(9.9);
        EXPECT_FALSE(client.sending());
        client.tick(0.1);
        client.waitForSend();
        if (c.refuse) {
            EXPECT_EQ(client.queuedCount(), 30);
            EXPECT_DOUBLE_EQ(client.retryDelay(), 20.0);
            EXPECT_EQ(server.requestCount(), 0);
        } else {
            EXPECT_EQ(client.queuedCount(), 0);
            EXPECT_DOUBLE_EQ(client.retryDelay(), 0.0);
            EXPECT_EQ(server.requestCount(), 3);
        }
        EXPECT_FALSE(logged_.contains("never-logged-key"));
    }
}

TEST_F(AnalyticsTest, TheRetryDelayStopsGrowingAtFiveMinutes) {
    RefusingPort refusing;
    Analytics client(settings(refusing.url()));
    reportNumbered(client, 1);
    for (int attempt = 0; attempt < 10; ++attempt) {
        client.tick(Analytics::kLongestRetryDelay);
        client.waitForSend();
    }
    EXPECT_DOUBLE_EQ(client.retryDelay(), Analytics::kLongestRetryDelay);
    EXPECT_EQ(client.queuedCount(), 1);
}

TEST_F(AnalyticsTest, AnEndpointThatNeverAnswersTimesOut) {
    LoopbackHttpServer server({200});
    server.hold();
    AnalyticsSettings s = settings(server.url());
    s.http.totalTimeout = std::chrono::milliseconds(200);
    Analytics client(s);
    reportNumbered(client, 3);
    client.flush();
    EXPECT_EQ(client.queuedCount(), 3);
    EXPECT_EQ(logged_.count(LogLevel::Error, "not delivered"), 1);
    server.release();
}

// Each event carries an id given when it was queued, so that the endpoint can drop the copies that
// at-least-once delivery sends: every copy of an event has the same id, in a resend and after a
// restart, and no two events share one, not even in runs with the same seed.
TEST_F(AnalyticsTest, EveryCopyOfAnEventCarriesTheIdItWasQueuedWith) {
    auto idsIn = [](const pxtest::HttpRequest& request) {
        std::vector<std::string> ids;
        const ordered_json batch = ordered_json::parse(request.body);
        for (const auto& event : batch.at("events")) ids.push_back(event.at("id").get<std::string>());
        return ids;
    };
    LoopbackHttpServer server({500, 200});
    {
        test::resetEngine(7);  // the game's random numbers from the same seed
        Analytics first(settings(server.url()));
        reportNumbered(first, 30);
        first.tick(0.0);
        first.waitForSend();  // HTTP 500: the batch stays queued
    }
    test::resetEngine(7);  // the game's random numbers from the same seed
    Analytics second(settings(server.url()));
    reportNumbered(second, 5, 30);
    second.flush();
    ASSERT_EQ(server.requestCount(), 2);
    std::vector<std::string> failed = idsIn(server.requests()[0]), delivered = idsIn(server.requests()[1]);
    ASSERT_EQ(failed.size(), 30u);
    ASSERT_EQ(delivered.size(), 35u);
    EXPECT_EQ(std::vector<std::string>(delivered.begin(), delivered.begin() + 30), failed) << "the resend repeats the ids";
    // A random UUID: xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx in lower-case hex, y one of 8, 9, a, b.
    auto isUuid = [](const std::string& id) {
        if (id.size() != 36 || id[14] != '4' || std::string("89ab").find(id[19]) == std::string::npos) return false;
        for (std::size_t i = 0; i < id.size(); ++i) {
            const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            if (dash ? id[i] != '-' : std::string("0123456789abcdef").find(id[i]) == std::string::npos) return false;
        }
        return true;
    };
    for (const std::string& id : delivered) EXPECT_TRUE(isUuid(id)) << id;
    EXPECT_EQ(std::set<std::string>(delivered.begin(), delivered.end()).size(), delivered.size()) << "no id is shared";
    ordered_json event = ordered_json::parse(server.requests()[1].body).at("events").at(30);
    EXPECT_EQ(event.begin().key(), "id");
    event.erase("id");
    EXPECT_EQ(event.dump(), R"({"name":"level_start","params":{"level_number":"30"}})");
}

// A queue written before events had ids gives each event it holds an id of its own, and keeps them.
TEST_F(AnalyticsTest, EventsQueuedWithoutIdsGetTheirOwn) {
    {
        px::SqliteDatabase db((dir_ / "analytics.db").string());
        ASSERT_TRUE(db.exec("CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, params TEXT NOT NULL)"));
        ASSERT_TRUE(db.exec(R"(INSERT INTO events (name, params) VALUES ('level_start', '{"level_number":"1"}'), )"
                            R"(('level_finish', '{"level_number":"1","result":"Win"}'))"));
    }
    LoopbackHttpServer server({200});
    {
        Analytics older(settings());
        older.reportEvent("level_start", {{"level_number", "2"}});
        EXPECT_EQ(older.queuedEventLines().size(), 3u);
    }
    Analytics client(settings(server.url()));
    client.flush();
    ASSERT_EQ(server.requestCount(), 1);
    ordered_json events = ordered_json::parse(server.requests()[0].body).at("events");
    ASSERT_EQ(events.size(), 3u);
    std::set<std::string> ids;
    for (const auto& event : events) ids.insert(event.at("id").get<std::string>());
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids.count(""), 0u);
    EXPECT_EQ(events[1].at("name"), "level_finish");
}

// Quitting waits no longer than the flush deadline for an endpoint that does not answer, and the
// client goes without waiting either; what was not delivered is sent by the next start.
TEST_F(AnalyticsTest, FlushStopsAtItsDeadlineAndTheNextStartSendsTheRest) {
    using Clock = std::chrono::steady_clock;
    LoopbackHttpServer silent({200});
    silent.hold();
    AnalyticsSettings s = settings(silent.url());
    s.http.totalTimeout = std::chrono::seconds(30);
    const Clock::time_point began = Clock::now();
    {
        Analytics client(s);
        reportNumbered(client, 250);
        client.tick(0.0);  // a batch is out when quitting begins
        client.flush(0.3);
        EXPECT_EQ(client.queuedCount(), 250);
        EXPECT_FALSE(client.sending());
        EXPECT_TRUE(logged_.contains("250 event(s) stay queued"));
    }
    // Far short of the request's own 30 s timeout: the deadline cut it.
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(10));
    silent.release();

    LoopbackHttpServer server({200});
    Analytics next(settings(server.url()));
    EXPECT_EQ(next.queuedCount(), 250);
    next.flush();
    EXPECT_EQ(next.queuedCount(), 0);
    EXPECT_EQ(server.requestCount(), 3);
}

// Settings that would let outside text choose the protocol or forge headers are refused; the key stays out of the log.
TEST_F(AnalyticsTest, UnsafeSettingsAreRefusedAndEventsStayQueued) {
    LoopbackHttpServer server({200});
    struct Case {
        std::string url;
        std::string key;
        const char* refusal;
    };
    const Case cases[] = {
        {"file:///etc/passwd", "", "PHALANX_ANALYTICS_URL"},
        {"ftp://127.0.0.1/events", "", "PHALANX_ANALYTICS_URL"},
        {server.url(), "secret\r\nX-Forged: 1", "PHALANX_ANALYTICS_KEY"},
        {server.url(), "secret with space", "PHALANX_ANALYTICS_KEY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + " / " + c.key);
        logged_.clear();
        Analytics client(settings(c.url, c.key));
        reportNumbered(client, 1);
        client.flush();
        EXPECT_FALSE(client.canSend());
        EXPECT_EQ(logged_.count(LogLevel::Error, c.refusal), 1);
        EXPECT_FALSE(logged_.contains("secret"));
        EXPECT_FALSE(logged_.contains("/etc/passwd"));
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(AnalyticsTest, ADamagedQueueFileIsKeptAsideAndANewQueueStarts) {
    const std::string garbage = "this is not a database, but it may be someone's evidence\n";
    test::writeFile((dir_ / "analytics.db").string(), garbage);
    Analytics client(settings());
    EXPECT_EQ(logged_.count(LogLevel::Error, (dir_ / "analytics.db").string()), 1);
    EXPECT_TRUE(logged_.contains("analytics.db.damaged"));
    EXPECT_EQ(test::readFile((dir_ / "analytics.db.damaged").string()), garbage);

    reportNumbered(client, 2);
    EXPECT_EQ(client.queuedCount(), 2);
}

// A row that cannot be sent (edited by hand) must not hold back the events behind it.
TEST_F(AnalyticsTest, AnEventWithDamagedParametersIsDroppedAndTheRestSent) {
    LoopbackHttpServer server({200});
    {
        Analytics client(settings());
        reportNumbered(client, 3);
    }
    {
        px::SqliteDatabase db((dir_ / "analytics.db").string());
        ASSERT_TRUE(db.exec("UPDATE events SET params = 'not json' WHERE id = (SELECT min(id) FROM events)"));
    }
    Analytics client(settings(server.url()));
    client.flush();
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(levelsIn(server.requests().front()), range(1, 2));
    EXPECT_EQ(client.queuedCount(), 0);
    EXPECT_EQ(logged_.count(LogLevel::Error, "damaged parameters"), 1);
}

}  // namespace
