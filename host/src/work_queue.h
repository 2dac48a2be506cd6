#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace kelvo {

// Work handed to the window thread from any thread, run there in the order it was added.
// `wake` is called (on the adding thread) whenever the queue goes from empty to non-empty; the
// window system backend uses it to schedule one drain on its loop.
class WorkQueue {
  public:
    using Task = std::function<void()>;

    explicit WorkQueue(std::function<void()> wake);

    void post(Task task);

    // Runs the tasks queued so far, oldest first, on the calling thread. Tasks added while
    // draining run in the same drain, after the ones before them.
    void drain();

  private:
    std::function<void()> wake_;
    std::mutex mutex_;
    std::deque<Task> tasks_;
    bool wakePending_ = false;
};

}  // namespace kelvo
