#include "platform/key_queue.h"

void KeyQueue::push(int key) {
    std::lock_guard<std::mutex> lock(mutex_);
    keys_.push_back(key);
    ready_.notify_one();
}

void KeyQueue::push_all(const std::string& keys) {
    if (keys.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const char c : keys) keys_.push_back(static_cast<unsigned char>(c));
    ready_.notify_one();
}

int KeyQueue::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (keys_.empty()) return -1;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

bool KeyQueue::pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    return !keys_.empty();
}

void KeyQueue::wake() {
    std::lock_guard<std::mutex> lock(mutex_);
    ready_.notify_all();
}
