#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

namespace detail {
// The value itself, in a call that depends on the types `Args`: a branch that
// calls through it is only checked when it is chosen, on every compiler.
template <class... Args, class T>
T& dependentOn(T& value)
{
    return value;
}
} // namespace detail

// A callback that must not keep its object alive: the returned callable calls
// `member` on the object, with `bound` values first and then the call's own
// arguments, while the object still lives, and does nothing once it has gone.
// A member that takes only the bound values is called without the call's
// arguments, as a button's action that has no use for the button it came from:
//
//   request->onFinished = platform::weakCall(this, &MyScreen::requestFinished);
//   header = RefreshHeader::attach(table, platform::weakCall(this, &MyScreen::reload, url));
//   button->addAction(ControlEvent::TouchUpInside, platform::weakCall(this, &MyScreen::close));
//
// The object may be held through a pointer to one of its bases (as
// weak_from_this() of a screen gives a pointer to the screen base class).
template <class Object, class Base, class Member, class... Bound>
auto weakCall(std::weak_ptr<Base> weak, Member Object::*member, Bound... bound)
{
    return [weak = std::move(weak), member, ... bound = std::move(bound)](auto&&... args) {
        auto locked = weak.lock();
        if (!locked)
            return;
        auto* object = static_cast<Object*>(locked.get());
        if constexpr (std::is_invocable_v<decltype(member), Object*, const Bound&..., decltype(args)...>)
            (object->*member)(bound..., std::forward<decltype(args)>(args)...);
        else
            (detail::dependentOn<decltype(args)...>(object)->*member)(bound...);
    };
}

template <class Object, class Base, class Member, class... Bound>
auto weakCall(const std::shared_ptr<Base>& strong, Member Object::*member, Bound... bound)
{
    return weakCall(std::weak_ptr<Base>(strong), member, std::move(bound)...);
}

// The same for an object that derives from std::enable_shared_from_this and is
// already owned by a shared pointer (call it from a member: weakCall(this, ...)).
template <class Object, class Member, class... Bound>
auto weakCall(Object* self, Member Object::*member, Bound... bound)
{
    return weakCall(self->weak_from_this(), member, std::move(bound)...);
}

} // namespace platform
