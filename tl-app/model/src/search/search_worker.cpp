/*
 * Runs queued tasks in order on one background thread, which the first post starts. Each task
 * carries a cancel token, checked before it runs and settable while it runs through current_.
 * Posting any task whose kind is not Other cancels every queued and running List task, so only the
 * newest list search goes on. Destruction cancels everything and joins the thread.
 */
#include "tl/app/search/search_worker.hpp"

#include <utility>

namespace tl::app {

SearchWorker::~SearchWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (Task& task : queue_) task.cancel->store(true);
        if (current_) current_->store(true);
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SearchWorker::post(CancelToken cancel, std::function<void()> work, Kind kind) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        if (kind != Kind::Other) {
            for (Task& task : queue_) {
                if (task.kind == Kind::List) task.cancel->store(true);
            }
            if (current_ && current_kind_ == Kind::List) current_->store(true);
        }
        queue_.push_back({std::move(cancel), std::move(work), kind});
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void SearchWorker::run() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            task = std::move(queue_.front());
            queue_.pop_front();
            // A task cancelled while it waited is dropped without running.
            if (task.cancel->load()) continue;
            current_ = task.cancel;
            current_kind_ = task.kind;
        }
        // Runs outside the lock, so post and the destructor can cancel it meanwhile.
        task.work();
        std::lock_guard lock(mutex_);
        current_.reset();
    }
}

}  // namespace tl::app
