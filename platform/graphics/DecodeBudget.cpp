#include "platform/graphics/DecodeBudget.h"

#include <algorithm>
#include <utility>

#include "platform/graphics/RgbaBitmap.h"

namespace platform {

DecodeBudget& DecodeBudget::shared()
{
    // Never destroyed: a picture thread may still give its share back as the
    // process ends.
    static auto* budget = new DecodeBudget(RgbaBitmap::kMaxDecoderBytes);
    return *budget;
}

namespace {

// The flag of the decode running on this thread, while a Wanted lives.
thread_local const std::atomic<bool>* decodeWanted = nullptr;

} // namespace

DecodeBudget::DecodeBudget(std::size_t total) : total_(total) {}

DecodeBudget::Wanted::Wanted(const std::atomic<bool>& wanted) : outer_(std::exchange(decodeWanted, &wanted)) {}

DecodeBudget::Wanted::~Wanted()
{
    decodeWanted = outer_;
}

void DecodeBudget::wakeWaiting()
{
    // Under the lock, so that a take() between reading its flag and waiting
    // cannot miss the call.
    std::lock_guard lock(mutex_);
    changed_.notify_all();
}

DecodeBudget::Share DecodeBudget::take(std::size_t bytes)
{
    if (bytes == 0)
        return {};
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = nextTicket_++;
    queue_.push_back(ticket);
    const std::atomic<bool>* wanted = decodeWanted;
    const auto unwanted = [wanted] { return wanted && !wanted->load(); };
    changed_.wait(lock, [&] {
        return unwanted() ||
               (queue_.front() == ticket && (taken_ == 0 || bytes <= total_ - std::min(taken_, total_)));
    });
    if (unwanted()) {
        queue_.erase(std::find(queue_.begin(), queue_.end(), ticket));
        // The next in line may be this one's follower.
        changed_.notify_all();
        throw NotWanted();
    }
    queue_.pop_front();
    taken_ += bytes;
    highWater_ = std::max(highWater_, taken_);
    // The next in line may fit beside this one.
    changed_.notify_all();
    return Share(this, bytes);
}

void DecodeBudget::giveBack(std::size_t bytes) noexcept
{
    {
        std::lock_guard lock(mutex_);
        taken_ -= bytes;
    }
    changed_.notify_all();
}

std::size_t DecodeBudget::taken() const
{
    std::lock_guard lock(mutex_);
    return taken_;
}

int DecodeBudget::waiting() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size());
}

std::size_t DecodeBudget::highWater() const
{
    std::lock_guard lock(mutex_);
    return highWater_;
}

void DecodeBudget::resetHighWater()
{
    std::lock_guard lock(mutex_);
    highWater_ = 0;
}

DecodeBudget::Share::Share(Share&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0))
{
}

DecodeBudget::Share& DecodeBudget::Share::operator=(Share&& other) noexcept
{
    if (this != &other) {
        giveBack();
        budget_ = std::exchange(other.budget_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

DecodeBudget::Share::~Share()
{
    giveBack();
}

void DecodeBudget::Share::giveBack() noexcept
{
    if (budget_)
        budget_->giveBack(bytes_);
    budget_ = nullptr;
    bytes_ = 0;
}

} // namespace platform
