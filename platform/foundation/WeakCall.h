#pragma once

#include <memory>
#include <utility>

namespace platform {

// A callback that must not keep its object alive: the returned callable calls
// `member` on the object, with `bound` values first and then the call's own
// arguments, while the object still lives, and does nothing once it has gone.
// The object may be held through a pointer to one of its bases (as
// weak_from_this() of a screen gives a pointer to the screen base class).
//
//   request->onFinished = platform::weakCall(this, &MyScreen::requestFinished);
//   header = RefreshHeader::attach(table, platform::weakCall(this, &MyScreen::reload, url));
template <class Object, class Base, class Member, class... Bound>
auto weakCall(std::weak_ptr<Base> weak, Member Object::*member, Bound... bound)
{
    return [weak = std::move(weak), member, ... bound = std::move(bound)](auto&&... args) {
        if (auto locked = weak.lock())
            (static_cast<Object*>(locked.get())->*member)(bound..., std::forward<decltype(args)>(args)...);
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
