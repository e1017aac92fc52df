#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

struct Notification {
    std::string name;
    std::any object;             // the sender or a value the sender hands over
    nlohmann::json userInfo;     // null when the sender gives none
};

// Keeps an observation alive: the observer is removed when the token goes, so an
// owner that holds its tokens as members never hears of a notification after it
// has been destroyed.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken&&) noexcept = default;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken();

    void remove();
    bool active() const;

private:
    friend class NotificationCenter;
    explicit ObserverToken(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
    std::shared_ptr<bool> alive_;
};

// Named notifications, delivered synchronously on the posting thread to every
// observer of the name, in the order the observers registered.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    [[nodiscard]] ObserverToken addObserver(const std::string& name, Handler handler);
    void post(const std::string& name, std::any object = {}, nlohmann::json userInfo = nullptr);
    void post(const Notification& notification);

    std::size_t observerCount(const std::string& name) const;
    // Drops every observer (between tests).
    void reset();

private:
    struct Entry {
        std::string name;
        std::shared_ptr<bool> alive;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> entries_;
};

} // namespace platform
