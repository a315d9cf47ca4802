#pragma once
// Typed multicast events. Subscribing or unsubscribing while the event is
// being raised is safe: new handlers wait for the next raise, removed ones
// are skipped at once.
#include <cstdint>
#include <functional>
#include <vector>

namespace sq {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Subscribe(Handler handler) {
        Token token = ++lastToken_;
        // During a raise the handler list must not reallocate under the
        // running handler, so new ones wait in `pending_`.
        (depth_ > 0 ? pending_ : handlers_).push_back({token, std::move(handler)});
        return token;
    }
    void Unsubscribe(Token token) {
        for (auto& entry : handlers_)
            if (entry.token == token) entry.token = 0;
        for (auto& entry : pending_)
            if (entry.token == token) entry.token = 0;
        if (depth_ == 0) Compact();
    }
    void Raise(Args... args) {
        ++depth_;
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i)
            if (handlers_[i].token != 0) handlers_[i].handler(args...);
        if (--depth_ == 0) Compact();
    }
    // Room for `n` handlers made now (at load), so that subscribing during
    // play allocates nothing.
    void Reserve(size_t n) {
        handlers_.reserve(n);
        pending_.reserve(n);
    }
    size_t Count() const {
        size_t n = 0;
        for (const auto& entry : handlers_) n += entry.token != 0;
        for (const auto& entry : pending_) n += entry.token != 0;
        return n;
    }
    void Clear() {
        for (auto& entry : handlers_) entry.token = 0;
        for (auto& entry : pending_) entry.token = 0;
        if (depth_ == 0) Compact();
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return e.token == 0; });
        for (auto& entry : pending_)
            if (entry.token != 0) handlers_.push_back(std::move(entry));
        pending_.clear();
    }
    std::vector<Entry> handlers_;
    std::vector<Entry> pending_;
    Token lastToken_ = 0;
    int depth_ = 0;
};

}  // namespace sq
