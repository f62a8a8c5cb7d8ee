// The keys typed or clicked and not yet read, shared by the thread that takes them from the
// user (the window's event loop, the page) and the game's thread that reads them.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

class KeyQueue {
public:
    void push(int key);
    // Several keys at once, so that the reader sees them all or none (the keys of a move).
    void push_all(const std::string& keys);

    // Waits until a key is there and takes it; or, when stop() becomes true first (checked
    // whenever the queue is woken), returns -1 with the key left where it was.
    template <typename Stop>
    int wait(Stop stop) {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&] { return !keys_.empty() || stop(); });
        if (keys_.empty() || stop()) return -1;
        const int key = keys_.front();
        keys_.pop_front();
        return key;
    }
    int wait() {
        return wait([] { return false; });
    }
    // The first key, taken, when there is one; -1 otherwise. Never waits.
    int take();
    bool pending();
    // Wakes a waiting reader, so that it checks its stop test.
    void wake();

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<int> keys_;
};
