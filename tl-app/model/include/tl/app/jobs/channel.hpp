// A small unbounded multi-producer, multi-consumer FIFO channel.
//
// Senders and receivers are counted handles. The channel closes in both
// directions: when the last sender is gone, receivers drain what is queued and
// then see the end; when the last receiver is gone, sends fail at once (the
// value is handed back to be dropped).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace tl::app {

namespace detail {

template <class T>
struct ChannelCore {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<T> queue;
    std::size_t senders = 0;
    std::size_t receivers = 0;
};

}  // namespace detail

template <class T>
class Receiver;

template <class T>
class Sender {
public:
    Sender() = default;
    explicit Sender(std::shared_ptr<detail::ChannelCore<T>> core) : core_(std::move(core)) {
        if (core_) {
            std::lock_guard lock(core_->mutex);
            ++core_->senders;
        }
    }
    Sender(const Sender& other) : Sender(other.core_) {}
    Sender(Sender&& other) noexcept : core_(std::move(other.core_)) {}
    Sender& operator=(Sender other) noexcept {
        std::swap(core_, other.core_);
        return *this;
    }
    ~Sender() { reset(); }

    // Queues the value. Fails (returns false) when no receiver is left.
    bool send(T value) {
        if (!core_) return false;
        {
            std::lock_guard lock(core_->mutex);
            if (core_->receivers == 0) return false;
            core_->queue.push_back(std::move(value));
        }
        core_->ready.notify_one();
        return true;
    }

    // Gives up this handle; the last one closes the sending side.
    void reset() {
        if (!core_) return;
        bool last = false;
        {
            std::lock_guard lock(core_->mutex);
            last = --core_->senders == 0;
        }
        if (last) core_->ready.notify_all();
        core_.reset();
    }

    explicit operator bool() const { return core_ != nullptr; }

private:
    std::shared_ptr<detail::ChannelCore<T>> core_;
};

template <class T>
class Receiver {
public:
    Receiver() = default;
    explicit Receiver(std::shared_ptr<detail::ChannelCore<T>> core) : core_(std::move(core)) {
        if (core_) {
            std::lock_guard lock(core_->mutex);
            ++core_->receivers;
        }
    }
    Receiver(const Receiver& other) : Receiver(other.core_) {}
    Receiver(Receiver&& other) noexcept : core_(std::move(other.core_)) {}
    Receiver& operator=(Receiver other) noexcept {
        std::swap(core_, other.core_);
        return *this;
    }
    ~Receiver() { reset(); }

    // Waits for the next value; nothing once every sender is gone and the
    // queue is empty.
    std::optional<T> recv() {
        if (!core_) return std::nullopt;
        std::unique_lock lock(core_->mutex);
        core_->ready.wait(lock, [&] { return !core_->queue.empty() || core_->senders == 0; });
        return pop_locked();
    }

    // The next value if one is queued, without waiting.
    std::optional<T> try_recv() {
        if (!core_) return std::nullopt;
        std::lock_guard lock(core_->mutex);
        return pop_locked();
    }

    void reset() {
        if (!core_) return;
        {
            std::lock_guard lock(core_->mutex);
            if (--core_->receivers == 0) core_->queue.clear();
        }
        core_.reset();
    }

    explicit operator bool() const { return core_ != nullptr; }

private:
    std::optional<T> pop_locked() {
        if (core_->queue.empty()) return std::nullopt;
        T value = std::move(core_->queue.front());
        core_->queue.pop_front();
        return value;
    }

    std::shared_ptr<detail::ChannelCore<T>> core_;
};

// A new channel: one sender and one receiver.
template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
    auto core = std::make_shared<detail::ChannelCore<T>>();
    return {Sender<T>(core), Receiver<T>(core)};
}

}  // namespace tl::app
