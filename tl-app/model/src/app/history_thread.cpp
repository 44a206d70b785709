#include "tl/app/app/history_writer.hpp"

#include <pthread.h>

#include "tl/base/log.hpp"

namespace tl::app {

namespace {

constexpr const char* kTarget = "tl_app::state";

}  // namespace

HistoryWriter::HistoryWriter(platform::UserDirs dirs) : dirs_(std::move(dirs)) {
    thread_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "tl-history");
        auto opened = platform::HistoryStore::open_default(dirs_);
        {
            std::lock_guard lock(mutex_);
            if (opened) store_.emplace(std::move(*opened));
            else open_error_ = opened.error();
        }
        if (!opened) TL_LOG(Warn, kTarget, "历史记录库打开失败", {{"error", opened.error().display_text()}});
        // Lists read their rows from this index, once it is there.
        if (opened) {
            if (auto indexed = store_->prepare_list_index(); !indexed)
                TL_LOG(Warn, kTarget, "历史记录索引创建失败", {{"error", indexed.error().display_text()}});
        }
        run();
    });
}

HistoryWriter::~HistoryWriter() {
    std::size_t dropped = 0;
    {
        std::unique_lock lock(mutex_);
        closing_ = true;
        wake_.notify_all();
        // Queued writes are finished and the space they freed given back
        // (a large clear: about a second); a lock another process holds
        // could keep a write waiting for longer. Closing is bounded: what is
        // not done by then is rolled back or not begun (free pages left are
        // given back by the next run).
        if (!settled_.wait_for(lock, kClosingGrace, [this] { return ended_; })) {
            abandoned_ = true;
            dropped = queue_.size();
            queue_.clear();
            if (store_) store_->interrupt();
        }
    }
    thread_.join();
    if (abandoned_) {
        TL_LOG(
            Warn, kTarget, "历史记录写入失败",
            {{"error", "the program closed before the history writes finished"}, {"dropped", std::to_string(dropped)}});
    }
}

void HistoryWriter::enqueue(Task task) {
    std::lock_guard lock(mutex_);
    if (task.kind == HistoryWriteKind::Erase) ++erasing_[task.id];
    if (task.kind == HistoryWriteKind::Clear) ++clearing_;
    if (task.kind != HistoryWriteKind::Add) ++outcomes_due_;
    queue_.push_back(std::move(task));
    wake_.notify_all();
}

void HistoryWriter::add(std::string tool, std::string title, SharedText content, std::uint64_t max_records) {
    enqueue(Task{HistoryWriteKind::Add, 0, std::move(tool), std::move(title), std::move(content), max_records});
}

void HistoryWriter::erase(std::int64_t id) { enqueue(Task{HistoryWriteKind::Erase, id, {}, {}, {}, 0}); }

void HistoryWriter::clear() { enqueue(Task{HistoryWriteKind::Clear, 0, {}, {}, {}, 0}); }

std::vector<HistoryWriteDone> HistoryWriter::take_done() {
    std::lock_guard lock(mutex_);
    std::vector<HistoryWriteDone> out;
    out.swap(done_);
    outcomes_due_ -= out.size();
    return out;
}

bool HistoryWriter::busy() const {
    std::lock_guard lock(mutex_);
    return outcomes_due_ > 0;
}

void HistoryWriter::wait_until_idle() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [this] { return (queue_.empty() && !running_ && !reclaim_due_) || ended_; });
}

HistoryWriteDone HistoryWriter::perform(const Task& task) {
    HistoryWriteDone done{task.kind, task.id, std::nullopt};
    if (!store_) {
        done.error = open_error_;
        if (task.kind == HistoryWriteKind::Add)
            TL_LOG(Warn, kTarget, "历史记录写入失败", {{"error", open_error_->display_text()}});
        return done;
    }
    platform::HistoryStore& store = *store_;
    switch (task.kind) {
        case HistoryWriteKind::Add: {
            // Recording happens on the side of a job: a failure is logged
            // here and shown nowhere.
            auto added = store.add(task.tool, task.title, *task.content, task.max_records);
            if (!added) TL_LOG(Warn, kTarget, "历史记录写入失败", {{"error", added.error().display_text()}});
            break;
        }
        case HistoryWriteKind::Erase:
            if (auto erased = store.erase(task.id); !erased) done.error = erased.error();
            break;
        case HistoryWriteKind::Clear:
            if (auto cleared = store.clear(); !cleared) done.error = cleared.error();
            break;
    }
    return done;
}

bool HistoryWriter::reclaim_step() {
    if (!store_) return false;
    auto given = store_->reclaim_space(kReclaimPages);
    if (!given) {
        TL_LOG(Warn, kTarget, "历史记录空间回收失败", {{"error", given.error().display_text()}});
    } else if (*given > 0) {
        unsettled_ = true;
        if (*given >= kReclaimPages) return true;
    }
    if (!unsettled_) return false;
    // The log holds every page the writes and the steps touched: copied
    // into the database and emptied, so neither file keeps the space.
    // Another connection reading an older snapshot can keep it from
    // finishing; the next write's idle time tries again.
    if (auto emptied = store_->checkpoint(); !emptied) {
        TL_LOG(Debug, kTarget, "历史记录日志未能清空", {{"error", emptied.error().display_text()}});
    }
    unsettled_ = false;
    return false;
}

void HistoryWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !queue_.empty() || closing_ || reclaim_due_; });
        if (abandoned_) break;
        if (!queue_.empty()) {
            Task task = std::move(queue_.front());
            queue_.pop_front();
            running_ = true;
            lock.unlock();
            HistoryWriteDone done = perform(task);
            task.content.reset();  // the text is the tab's: let it go before publishing
            lock.lock();
            // Published together with what it removes, so that a read under
            // a Pending view sees the write either pending or done.
            if (task.kind == HistoryWriteKind::Erase && --erasing_[task.id] == 0) erasing_.erase(task.id);
            if (task.kind == HistoryWriteKind::Clear) --clearing_;
            if (task.kind != HistoryWriteKind::Add) done_.push_back(std::move(done));
            running_ = false;
            reclaim_due_ = true;
            unsettled_ = true;
            settled_.notify_all();
            continue;
        }
        // Only closing wakes the thread with nothing to do; the freed pages
        // (they hold what was deleted) are still given back first, within
        // the closing's bound.
        if (!reclaim_due_) break;
        lock.unlock();
        const bool more = reclaim_step();
        lock.lock();
        reclaim_due_ = more;
        if (!more) settled_.notify_all();
    }
    ended_ = true;
    settled_.notify_all();
}

}  // namespace tl::app
