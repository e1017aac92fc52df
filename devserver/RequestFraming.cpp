#include "devserver/RequestFraming.h"

#include <algorithm>

namespace devserver {

HeadMeter::State HeadMeter::take(char byte)
{
    if (state_ != State::Reading)
        return state_;
    ++bytes_;
    ++lineBytes_;
    if (lineBytes_ > kMaxLineBytes || bytes_ > kMaxBytes)
        return state_ = State::TooLarge;
    if (lineBytes_ == 1)
        lineBeganWithCr_ = byte == '\r';
    if (byte == '\n') {
        if (lines_ > 0 && lineBytes_ == 2 && lineBeganWithCr_)
            return state_ = State::Ended;
        // The request line is the first line; the rest are header lines.
        if (++lines_ > kMaxHeaderLines + 1)
            return state_ = State::TooLarge;
        lineBytes_ = 0;
    }
    return state_;
}

BodyMeter::BodyMeter(std::size_t limit, bool chunked)
    : limit_(limit)
    , step_(chunked ? Step::Size : Step::Plain)
{
}

BodyMeter::State BodyMeter::take(const char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count && state_ == State::Reading;) {
        if (step_ == Step::Plain || step_ == Step::Data) {
            // Up to the byte that passes the limit, whatever was handed in.
            std::size_t run = std::min(count - i, limit_ - taken_ + 1);
            if (step_ == Step::Data)
                run = std::min(run, dataLeft_);
            taken_ += run;
            i += run;
            if (step_ == Step::Data && (dataLeft_ -= run) == 0)
                step_ = Step::DataEnd;
        } else {
            ++taken_;
            takeFraming(bytes[i++]);
        }
        if (taken_ > limit_)
            state_ = State::TooLarge;
    }
    return state_;
}

void BodyMeter::takeFraming(char byte)
{
    ++lineBytes_;
    // The library reads each framing line whole, however long it grows.
    if (lineBytes_ > HeadMeter::kMaxLineBytes) {
        state_ = State::TooLarge;
        return;
    }
    switch (step_) {
    case Step::Size: {
        const char lower = static_cast<char>(byte | 0x20);
        if ((byte >= '0' && byte <= '9') || (lower >= 'a' && lower <= 'f')) {
            chunkSize_ = chunkSize_ * 16 + static_cast<std::size_t>(byte <= '9' ? byte - '0' : lower - 'a' + 10);
            sizeHasDigits_ = true;
            if (chunkSize_ > limit_)
                state_ = State::TooLarge;
        } else if (byte == '\n') {
            endSizeLine();
        } else if (sizeHasDigits_) {
            step_ = Step::Extension;
        } else {
            // Not a size: the library refuses it; only the limit is held.
            step_ = Step::Plain;
        }
        break;
    }
    case Step::Extension:
        if (byte == '\n')
            endSizeLine();
        break;
    case Step::DataEnd:
        if (byte == '\n') {
            step_ = Step::Size;
            chunkSize_ = 0;
            sizeHasDigits_ = false;
            lineBytes_ = 0;
        }
        break;
    case Step::Trailer:
        // The library takes no trailers: the line after the last chunk ends the body.
        if (byte == '\n')
            state_ = State::Ended;
        break;
    case Step::Data:
    case Step::Plain:
        break;
    }
}

void BodyMeter::endSizeLine()
{
    lineBytes_ = 0;
    if (!sizeHasDigits_) {
        step_ = Step::Plain;
    } else if (chunkSize_ == 0) {
        step_ = Step::Trailer;
    } else if (taken_ + chunkSize_ + 2 > limit_) {
        // The chunk and its line end would pass the limit: refused before it is read.
        state_ = State::TooLarge;
    } else {
        step_ = Step::Data;
        dataLeft_ = chunkSize_;
    }
}

} // namespace devserver
