/*
 * Passes tasks between threads under one mutex, with a flag that limits posts to one wake until a
 * drain finds the queue empty.
 */
#include "work_queue.h"

namespace kelvo {

WorkQueue::WorkQueue(std::function<void()> wake) : wake_(std::move(wake)) {}

void WorkQueue::post(Task task) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        wake = !wakePending_;
        wakePending_ = true;
    }
    if (wake && wake_) wake_();
}

void WorkQueue::drain() {
    for (;;) {
        Task task;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty()) {
                // Cleared under the same lock that saw the queue empty, so the next post wakes
                // again and no task is stranded.
                wakePending_ = false;
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Runs with the mutex released, so a task may itself post.
        task();
    }
}

}  // namespace kelvo
