#pragma once

#include <functional>

#include <nlohmann/json.hpp>

// The removal of one favourite ("Article/DeleteCollection"), which the
// favourites lists send after they have taken its row out. The progress
// overlay shows while it runs; the server's "Message" is shown as a toast
// whatever its code, as the server words a refusal itself. When no answer of
// the server comes (no reply, a server error, a body that is no reply object) the
// favourite was not removed: `restore` puts the row back and the toast says
// that it failed.
namespace FavouriteRemoval {

void send(const nlohmann::json& contentRef, std::function<void()> restore);

} // namespace FavouriteRemoval
