#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "devserver/ByteBudget.h"
#include "devserver/DoorConnection.h"
#include "devserver/DoorLoop.h"
#include "devserver/HandOff.h"
#include "devserver/WireMessages.h"

namespace devserver {

// What the door does with a connection, from its first byte to its close:
// each step moves it from one phase to the next (DoorConnection.h), and
// enter() alone changes its phase and sets its timer by the phase table
// (timerOf). The loop's steps run on the loop's thread (DoorLoop.h calls
// them), each only while the loop holds the connection (onLoop(), which asks
// HandOff::loopHolds); the thread side runs on a thread of the pool, which
// holds the connection until it gives it back.
//
//   loop:   accepted, read a request (RequestIntake.cpp), refuse, hand it to
//           a thread (dispatch), take it back, hold a reply, write, read the
//           next, linger, close
//   thread: answer (the handler), make the reply's bytes, write what the
//           socket takes at once, give the connection back
class ConnectionPhases final : public DoorLoop::Handler {
public:
    using Clock = std::chrono::steady_clock;
    using ConnectionPtr = std::shared_ptr<DoorConnection>;
    using RequestHandler = std::function<WireReply(WireRequest&)>;

    // `budget` counts replies' memory in flight, `disk` bodies' files
    // (shared with the bodies, which may outlive the server in a kept request).
    ConnectionPhases(std::size_t maxBodyBytes, RequestHandler handler, DoorLoop& loop, HandOff& handOff,
                     ByteBudget& budget, std::shared_ptr<ByteBudget> disk);

    // The loop's events (DoorLoop::Handler).
    ConnectionPtr make() override;
    void opened(const ConnectionPtr& connection, Clock::time_point now) override;
    void ready(const ConnectionPtr& connection, std::uint32_t events) override;
    void due(const ConnectionPtr& connection, Clock::time_point now) override;
    void again(const ConnectionPtr& connection) override;
    void woken() override;
    void close(ConnectionPtr connection) override;
    void ended() override;

    // From now on a thread writes nothing itself, and a connection taken
    // back is closed.
    void stopping() { stopping_ = true; }

private:
    using Phase = DoorConnection::Phase;
    using Work = void (ConnectionPhases::*)(const ConnectionPtr&);

    // Runs one of the loop's steps on a connection, if the loop holds it: the
    // one check of who holds a connection before the loop touches it. A
    // failure to allocate ends the connection, never the loop.
    template <typename Step>
    void onLoop(const ConnectionPtr& connection, std::uint32_t events, Step step);
    // Whether the loop holds the connection still, asked after anything that
    // may have ended it or handed it over.
    bool holds(DoorConnection& c);

    // The phases and their timers.
    void enter(DoorConnection& c, Phase phase, Clock::time_point due = {});
    void retime(DoorConnection& c);
    void expire(const ConnectionPtr& connection, Clock::time_point now);

    // On the loop.
    void resume(const ConnectionPtr& connection, std::uint32_t events);
    void progress(const ConnectionPtr& connection);
    void takeBack();
    void answered(const ConnectionPtr& connection, std::uint32_t missed);
    void dispatch(const ConnectionPtr& connection, Work work);
    void startReply(const ConnectionPtr& connection);
    void beginWriting(const ConnectionPtr& connection);
    void send(const ConnectionPtr& connection);
    void write(const ConnectionPtr& connection);
    void written(const ConnectionPtr& connection);
    void readNext(const ConnectionPtr& connection);
    void refuse(const ConnectionPtr& connection, const Refusal& refusal);
    void linger(const ConnectionPtr& connection);

    // Reading a request and taking in its body (RequestIntake.cpp).
    enum class Taken { More, Request, Left };
    void read(const ConnectionPtr& connection);
    Taken consume(const ConnectionPtr& connection, const char* bytes, std::size_t count, std::size_t& used);
    Taken beginBody(const ConnectionPtr& connection);
    Taken takeBody(const ConnectionPtr& connection, const char* bytes, std::size_t count, std::size_t& used);
    Taken endBody(const ConnectionPtr& connection);
    // Lets the request's body go, and its share of the budget (either side).
    void releaseBody(DoorConnection& c);
    void dropRequest(DoorConnection& c);

    // On a thread.
    void answer(const ConnectionPtr& connection);
    void answerAfterHold(const ConnectionPtr& connection);
    void deliver(const ConnectionPtr& connection, std::optional<WireReply> reply);
    std::optional<WireReply> replyOf(const std::function<WireReply()>& make) noexcept;
    void writeAtOnce(DoorConnection& c);
    // Either side: made ready to write, framed by the rule every reply is.
    void prepareWriter(DoorConnection& c);

    const std::size_t maxBodyBytes_;
    const RequestHandler handler_;
    DoorLoop& loop_;
    HandOff& handOff_;
    ByteBudget& budget_;
    const std::shared_ptr<ByteBudget> disk_;
    std::atomic<bool> stopping_{false};
    // What the loop reads from one socket at once.
    std::array<char, 64 * 1024> buffer_;
};

} // namespace devserver
