#include "tl/app/app/history_thread.hpp"

#include <pthread.h>

#include <algorithm>

#include "tl/app/state/tab.hpp"
#include "tl/base/log.hpp"

namespace tl::app {

using platform::HistoryStore;
using platform::PlatformError;

namespace {

constexpr const char* kTarget = "tl_app::state";

bool is_write(HistoryTaskKind kind) {
    return kind == HistoryTaskKind::Add || kind == HistoryTaskKind::Erase || kind == HistoryTaskKind::Clear;
}

}  // namespace

HistoryThread::HistoryThread(platform::UserDirs dirs) : dirs_(std::move(dirs)) {
    thread_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "tl-history");
        // Opened at start, off every frame; a failure here is told when a
        // request finds the store still unopenable.
        open_store();
        {
            std::lock_guard lock(mutex_);
            started_ = true;
        }
        run();
    });
}

HistoryThread::~HistoryThread() {
    std::size_t dropped = 0;
    {
        std::unique_lock lock(mutex_);
        closing_ = true;
        // Nobody waits for a list or a text any more.
        std::erase_if(queue_, [](const Task& task) { return !is_write(task.kind); });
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
            stop_.store(true);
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

std::uint64_t HistoryThread::enqueue(Task task) {
    std::lock_guard lock(mutex_);
    task.ticket = next_ticket_++;
    ++outcomes_due_;
    const std::uint64_t ticket = task.ticket;
    queue_.push_back(std::move(task));
    wake_.notify_all();
    return ticket;
}

std::uint64_t HistoryThread::add(std::string tool, std::string title, SharedText content, std::uint64_t max_records) {
    Task task;
    task.kind = HistoryTaskKind::Add;
    task.tool = std::move(tool);
    task.title = std::move(title);
    task.content = std::move(content);
    task.count = max_records;
    return enqueue(std::move(task));
}

std::uint64_t HistoryThread::list(std::optional<std::string> query, std::uint64_t limit) {
    Task task;
    task.kind = HistoryTaskKind::List;
    task.has_query = query.has_value();
    task.title = std::move(query).value_or(std::string());
    task.count = limit;
    return enqueue(std::move(task));
}

std::uint64_t HistoryThread::read(std::int64_t id) {
    Task task;
    task.kind = HistoryTaskKind::Read;
    task.id = id;
    return enqueue(std::move(task));
}

std::uint64_t HistoryThread::erase(std::int64_t id) {
    Task task;
    task.kind = HistoryTaskKind::Erase;
    task.id = id;
    return enqueue(std::move(task));
}

std::uint64_t HistoryThread::clear() {
    Task task;
    task.kind = HistoryTaskKind::Clear;
    return enqueue(std::move(task));
}

std::vector<HistoryOutcome> HistoryThread::take_outcomes() {
    std::lock_guard lock(mutex_);
    std::vector<HistoryOutcome> out;
    out.swap(done_);
    outcomes_due_ -= out.size();
    return out;
}

bool HistoryThread::busy() const {
    std::lock_guard lock(mutex_);
    return outcomes_due_ > 0;
}

void HistoryThread::wait_until_idle() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [this] { return (started_ && queue_.empty() && !running_ && !reclaim_due_) || ended_; });
}

std::optional<PlatformError> HistoryThread::open_store() {
    if (store_) return std::nullopt;
    auto opened = HistoryStore::open_default(dirs_, &stop_);
    if (!opened) return opened.error();
    {
        std::lock_guard lock(mutex_);
        store_.emplace(std::move(*opened));
        reclaim_due_ = true;
    }
    // Before this run adds anything: a text file no entry names is one a
    // process killed while recording left behind.
    if (!swept_) {
        swept_ = true;
        auto removed = store_->remove_unnamed_blobs();
        if (!removed) {
            TL_LOG(Warn, kTarget, "历史记录残留文件清理失败", {{"error", removed.error().display_text()}});
        } else if (*removed > 0) {
            TL_LOG(Info, kTarget, "历史记录残留文件已清理", {{"count", std::to_string(*removed)}});
        }
    }
    // Lists read their rows from this index, once it is there.
    if (auto indexed = store_->prepare_list_index(); !indexed)
        TL_LOG(Warn, kTarget, "历史记录索引创建失败", {{"error", indexed.error().display_text()}});
    return std::nullopt;
}

HistoryOutcome HistoryThread::perform(Task& task) {
    HistoryOutcome done;
    done.kind = task.kind;
    done.ticket = task.ticket;
    done.id = task.id;
    if (auto failure = open_store()) {
        // Recording happens on the side of a job: its failure is logged
        // here and shown only by the history page.
        if (task.kind == HistoryTaskKind::Add)
            TL_LOG(Warn, kTarget, "历史记录库打开失败", {{"error", failure->display_text()}});
        done.error = std::move(failure);
        done.store_failed = true;
        return done;
    }
    HistoryStore& store = *store_;
    switch (task.kind) {
        case HistoryTaskKind::Add: {
            auto added = store.add(task.tool, task.title, *task.content, task.count);
            if (!added) {
                TL_LOG(Warn, kTarget, "历史记录写入失败", {{"error", added.error().display_text()}});
                done.error = added.error();
            }
            break;
        }
        case HistoryTaskKind::List: {
            std::optional<std::string_view> query;
            if (task.has_query) query = task.title;
            auto rows = store.list(query, task.count);
            if (rows) done.rows = std::move(*rows);
            else done.error = rows.error();
            break;
        }
        case HistoryTaskKind::Read: {
            auto text = store.content(task.id);
            if (!text) {
                done.error = text.error();
                break;
            }
            done.text = std::move(*text);
            // Found here, where the text was read: the frame that first
            // shows a restored large text does not scan all of it.
            done.lines = large_text_lines(done.text);
            break;
        }
        case HistoryTaskKind::Erase:
            if (auto erased = store.erase(task.id); !erased) done.error = erased.error();
            break;
        case HistoryTaskKind::Clear:
            if (auto cleared = store.clear(); !cleared) done.error = cleared.error();
            break;
    }
    return done;
}

bool HistoryThread::reclaim_step() {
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

void HistoryThread::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !queue_.empty() || closing_ || reclaim_due_; });
        if (abandoned_) break;
        if (!queue_.empty()) {
            Task task = std::move(queue_.front());
            queue_.pop_front();
            running_ = true;
            lock.unlock();
            HistoryOutcome done = perform(task);
            task.content.reset();  // the text is the tab's: let it go before publishing
            lock.lock();
            done_.push_back(std::move(done));
            running_ = false;
            if (is_write(task.kind)) {
                reclaim_due_ = true;
                unsettled_ = true;
            }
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
