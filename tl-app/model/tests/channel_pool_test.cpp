/*
 * Tests the typed channel, the job arithmetic helpers and the worker pool. Channel tests show that
 * it closes only when every Sender copy is gone, that send fails once every Receiver copy is gone,
 * and that each value is delivered exactly once under concurrent use. Pool tests read thread names
 * from /proc/self/task to watch workers named tl-worker-N start and exit. They also check that the
 * default worker count follows CPU affinity, capped at 4. Every job kind is sent through one pool
 * and its result alternative is checked.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "tl/app/app/jobs.hpp"
#include "tl/app/jobs/channel.hpp"

namespace tl::app {

using convert::ConvertError;
using core::IndentStyle;

namespace {

// Values already queued still come out in send order after a sender is reset. The channel counts
// as closed only when the last Sender copy goes.
TEST(Channel, ClosesWhenLastSenderGoesAfterDraining) {
    auto [tx, rx] = make_channel<int>();
    Sender<int> second = tx;
    EXPECT_TRUE(tx.send(1));
    EXPECT_TRUE(second.send(2));
    // The copy named second keeps the channel open, so the later recv calls still see it as live.
    tx.reset();
    EXPECT_EQ(rx.try_recv(), 1);
    second.reset();
    EXPECT_EQ(rx.recv(), 2);
    EXPECT_EQ(rx.recv(), std::nullopt);  // closed and empty: no wait
}

// A send succeeds while any Receiver copy exists and returns false once the last one is reset.
TEST(Channel, SendFailsOnceEveryReceiverIsGone) {
    auto [tx, rx] = make_channel<std::string>();
    Receiver<std::string> other = rx;
    rx.reset();
    EXPECT_TRUE(tx.send("still read by the other"));
    other.reset();
    EXPECT_FALSE(tx.send("nobody"));
}

// Producer p sends p*2000 through p*2000+1999, so the three ranges never overlap. For example,
// producer 1 sends 2000 to 3999.
TEST(Channel, ManyProducersManyConsumersDeliverEachValueOnce) {
    auto [tx, rx] = make_channel<int>();
    constexpr int kPerProducer = 2000;
    std::vector<std::thread> producers;
    for (int p = 0; p < 3; ++p) {
        producers.emplace_back([tx = tx, p]() mutable {
            for (int i = 0; i < kPerProducer; ++i) tx.send(p * kPerProducer + i);
        });
    }
    // The producer threads hold their own copies, so the consumers' recv loops end only after this
    // sender and all three thread copies are destroyed.
    tx.reset();
    std::vector<std::vector<int>> got(3);
    std::vector<std::thread> consumers;
    for (int c = 0; c < 3; ++c) {
        consumers.emplace_back([rx = rx, &got, c]() mutable {
            while (auto v = rx.recv()) got[c].push_back(*v);
        });
    }
    for (auto& t : producers) t.join();
    for (auto& t : consumers) t.join();
    std::set<int> all;
    std::size_t count = 0;
    for (const auto& list : got) {
        count += list.size();
        all.insert(list.begin(), list.end());
    }
    // Together, a matching total and a matching set size show that no value was lost and none
    // arrived twice.
    EXPECT_EQ(count, 3u * kPerProducer);
    EXPECT_EQ(all.size(), 3u * kPerProducer);
}

// The percent is the shrink relative to the input size, rounded to two places. For example, 3 to 2
// gives 33.333… and so 33.33. Growth is negative, and an empty input gives 0.
TEST(Jobs, ChangePercentRoundsToTwoDecimals) {
    struct Case {
        std::uint64_t in, out;
        double percent;
    };
    for (const Case& c :
         {Case{3, 2, 33.33}, Case{200, 100, 50.0}, Case{100, 150, -50.0}, Case{0, 5, 0.0}, Case{8, 7, 12.5}}) {
        EXPECT_DOUBLE_EQ(change_percent(c.in, c.out), c.percent) << c.in << " -> " << c.out;
    }
}

// The fraction is dropped, so 2999 µs gives 2 ms, not 3.
TEST(Jobs, ElapsedMillisTruncates) {
    EXPECT_EQ(elapsed_millis(std::chrono::microseconds(2999)), 2u);
    EXPECT_EQ(elapsed_millis(std::chrono::seconds(3)), 3000u);
}

// Polls up to 2000 times at 2 ms intervals, about 4 s in all, so a pool that never answers fails
// the test instead of hanging it.
std::optional<JobResult> wait_result(WorkerPool& pool) {
    for (int i = 0; i < 2000; ++i) {
        if (auto r = pool.try_recv()) return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

// Each entry under /proc/self/task is one thread of this process. Its comm file holds the thread
// name. An unreadable directory yields an empty set.
std::set<std::string> thread_names() {
    std::set<std::string> names;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
            std::string name;
            std::getline(comm, name);
            names.insert(name);
        }
        closedir(dir);
    }
    return names;
}

// Polls the thread names of this process until `done` holds (or ~2 s pass).
template <class Pred>
std::set<std::string> wait_for_threads(Pred done) {
    std::set<std::string> names = thread_names();
    // The predicate is checked up to 400 times at 5 ms intervals, roughly 2 s. The last names read
    // are returned either way.
    for (int i = 0; i < 400 && !done(names); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        names = thread_names();
    }
    return names;
}

TEST(WorkerPool, NamedWorkersStartAndEndWithThePool) {
    {
        WorkerPool pool(3);
        EXPECT_EQ(pool.worker_count(), 3u);
        // Each worker names itself once it runs, so wait for all three names.
        auto names = wait_for_threads(
            [](const auto& n) { return n.count("tl-worker-0") && n.count("tl-worker-1") && n.count("tl-worker-2"); });
        for (const char* name : {"tl-worker-0", "tl-worker-1", "tl-worker-2"}) EXPECT_TRUE(names.count(name)) << name;
    }
    // Dropping the pool closes the job channel: every idle worker returns.
    auto left = wait_for_threads(
        [](const auto& n) { return !n.count("tl-worker-0") && !n.count("tl-worker-1") && !n.count("tl-worker-2"); });
    EXPECT_FALSE(left.count("tl-worker-0") || left.count("tl-worker-1") || left.count("tl-worker-2"));

    // A requested count of 0 still starts one worker.
    WorkerPool single(0);
    EXPECT_EQ(single.worker_count(), 1u);
    EXPECT_TRUE(wait_for_threads([](const auto& n) { return n.count("tl-worker-0") > 0; }).count("tl-worker-0"));
    EXPECT_LE(default_worker_count(), 4u);
    EXPECT_GE(default_worker_count(), 1u);
}

TEST(WorkerPool, DefaultCountFollowsTheAllowedProcessors) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    // Finds the lowest CPU index this process may run on, so the helper can be pinned to a CPU it
    // is allowed to use.
    int first = 0;
    while (!CPU_ISSET(first, &allowed)) ++first;
    // Affinity is per thread: restrict a helper thread, not the test runner.
    std::uint64_t seen = 0;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        // If pinning fails, seen stays 0 and the check below fails.
        if (pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0) seen = default_worker_count();
    }).join();
    EXPECT_EQ(seen, 1u);
    // On the unpinned runner thread, the default is the allowed-CPU count capped at 4.
    EXPECT_EQ(default_worker_count(), std::min<std::uint64_t>(static_cast<std::uint64_t>(CPU_COUNT(&allowed)), 4));
}

// The text is wrapped in a shared pointer to const. The tab id and generation travel with the job
// so that its result can be matched back to its tab.
JobTicket ticket(std::string text, std::uint64_t tab_id, std::uint64_t generation, CancelFlag cancel = {}) {
    return JobTicket{std::make_shared<const std::string>(std::move(text)), std::move(cancel), tab_id, generation};
}

TEST(WorkerPool, AnswersEveryKindOfRequest) {
    WorkerPool pool(2);

    // A flag set before the send turns the job into Cancelled. The result still carries tab 7 and
    // generation 3.
    CancelFlag cancelled;
    cancelled.set();
    pool.send(job::Format{ticket("{\"a\":1}", 7, 3, cancelled), false, IndentStyle::TwoSpaces});
    auto r = wait_result(pool);
    ASSERT_TRUE(r);
    ASSERT_TRUE(std::holds_alternative<job::Cancelled>(*r));
    EXPECT_EQ(result_ticket(*r).tab_id, 7u);
    EXPECT_EQ(result_ticket(*r).generation, 3u);

    // Invalid JSON is answered as Validated with an error and no document, not as Failed.
    pool.send(job::Validate{ticket("[1,", 1, 1), false, false});
    r = wait_result(pool);
    ASSERT_TRUE(r && std::holds_alternative<job::Validated>(*r));
    EXPECT_TRUE(std::get<job::Validated>(*r).error.has_value());
    EXPECT_FALSE(std::get<job::Validated>(*r).document);

    pool.send(job::Validate{ticket("[1]", 1, 2), false, false});
    r = wait_result(pool);
    ASSERT_TRUE(r && std::holds_alternative<job::Validated>(*r));
    EXPECT_FALSE(std::get<job::Validated>(*r).error.has_value());
    ASSERT_TRUE(std::get<job::Validated>(*r).document);

    // The input is 19 bytes and the output 13. With the flag true, key b, which comes first in the
    // input, ends up after a.
    pool.send(job::Minify{ticket("{ \"b\": 1,  \"a\": 2 }", 2, 5), true});
    r = wait_result(pool);
    ASSERT_TRUE(r && std::holds_alternative<job::Minified>(*r));
    const auto& minified = std::get<job::Minified>(*r);
    EXPECT_EQ(minified.output.str(), "{\"a\":2,\"b\":1}");
    EXPECT_EQ(minified.input_bytes, 19u);
    EXPECT_EQ(minified.output_bytes, 13u);

    // An unquoted key, a trailing comma and a line comment become standard JSON indented with two
    // spaces.
    pool.send(job::Json5{ticket("{a: 1, // note\n}", 3, 1), IndentStyle::TwoSpaces});
    r = wait_result(pool);
    ASSERT_TRUE(r && std::holds_alternative<job::Converted>(*r));
    EXPECT_EQ(std::get<job::Converted>(*r).output.str(), "{\n  \"a\": 1\n}");

    pool.send(job::Format{ticket("{", 4, 1), false, IndentStyle::TwoSpaces});
    r = wait_result(pool);
    ASSERT_TRUE(r && std::holds_alternative<job::Failed>(*r));
    EXPECT_FALSE(format_job_error(std::get<job::Failed>(*r).error).empty());

    // An unknown converter key fails with a ConvertError rather than another error kind.
    pool.send(job::Convert{ticket("{}", 5, 1), "no-such-converter", {}});
    r = wait_result(pool);
    ASSERT_TRUE(r && std::holds_alternative<job::Failed>(*r));
    EXPECT_TRUE(std::holds_alternative<ConvertError>(std::get<job::Failed>(*r).error.error));
}

}  // namespace
}  // namespace tl::app
