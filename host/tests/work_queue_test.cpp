/*
 * Checks that posted tasks wait until drain runs them, in order, and that the wake callback fires
 * when a batch begins. The first two tests use one thread; the last has several producers racing
 * one consumer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "work_queue.h"

namespace kelvo {
namespace {

TEST(WorkQueue, RunsTasksInTheOrderAddedAndOnlyWhenDrained) {
    int wakes = 0;
    WorkQueue q([&] { ++wakes; });
    std::vector<int> ran;
    for (int i = 0; i < 5; ++i) q.post([&ran, i] { ran.push_back(i); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(wakes, 1) << "one wake per batch";
    q.drain();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    q.post([&ran] { ran.push_back(5); });
    EXPECT_EQ(wakes, 2);
    q.drain();
    EXPECT_EQ(ran.back(), 5);
}

TEST(WorkQueue, TasksAddedWhileDrainingRunAfterTheOthers) {
    WorkQueue q([] {});
    std::vector<std::string> ran;
    q.post([&] {
        ran.push_back("a");
        // Posted from inside a running task, yet the single drain below must run it too.
        q.post([&] { ran.push_back("c"); });
    });
    q.post([&] { ran.push_back("b"); });
    q.drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(WorkQueue, KeepsEachThreadsOrderUnderContention) {
    std::atomic<int> wakes{0};
    WorkQueue q([&] { ++wakes; });
    constexpr int kThreads = 4, kEach = 2000;
    // Sized before the threads start; only the consumer appends, and the results are read after it
    // is joined.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) q.post([&seen, t, i] { seen[t].push_back(i); });
        });
    // Drain concurrently with the producers, as the window thread would.
    std::atomic<bool> done{false};
    std::thread consumer([&] {
        while (!done) q.drain();
        // Picks up tasks posted after the loop's last drain but before done was set.
        q.drain();
    });
    for (auto& th : threads) th.join();
    done = true;
    consumer.join();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
    }
    // How many batches form depends on timing, so only a lower bound holds.
    EXPECT_GE(wakes.load(), 1);
}

}  // namespace
}  // namespace kelvo
