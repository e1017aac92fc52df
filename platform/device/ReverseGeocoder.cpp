/*
 * Answers every reverse geocoder from one process-wide Answers record, which holds the placemark
 * to report and a count of started queries. start counts the query and posts its answer to the
 * main queue. The posted task holds a shared pointer, which keeps the geocoder alive until the
 * task runs. cancel clears querying_, so the posted answer is then dropped.
 */
#include "platform/device/ReverseGeocoder.h"

#include "platform/foundation/RunLoop.h"

namespace platform {

namespace {
struct Answers {
    std::optional<Placemark> placemark;
    int queries = 0;
};

Answers& answers()
{
    static Answers a;
    return a;
}
} // namespace

std::shared_ptr<ReverseGeocoder> ReverseGeocoder::create(Coordinate coordinate)
{
    return std::make_shared<ReverseGeocoder>(coordinate);
}

void ReverseGeocoder::start()
{
    // A second start while a query is pending is ignored and not counted.
    if (querying_)
        return;
    querying_ = true;
    ++answers().queries;
    // The placemark is captured at start, so a setAnswer call made after a query starts does not
    // change that query's answer.
    MainQueue::post([self = shared_from_this(), placemark = answers().placemark] {
        if (!self->querying_)
            return;
        self->querying_ = false;
        auto delegate = self->delegate_.lock();
        if (!delegate)
            return;
        if (placemark)
            delegate->didFindPlacemark(*self, *placemark);
        else
            delegate->didFail(*self, "no place found");
    });
}

void ReverseGeocoder::cancel()
{
    querying_ = false;
}

void ReverseGeocoder::setAnswer(std::optional<Placemark> placemark)
{
    answers().placemark = std::move(placemark);
}

int ReverseGeocoder::queryCount()
{
    return answers().queries;
}

void ReverseGeocoder::reset()
{
    answers() = Answers{};
}

} // namespace platform
