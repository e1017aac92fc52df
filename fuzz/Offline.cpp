// Linked into every fuzz target that can reach the picture loader: the web
// addresses in its inputs are made up, so nothing is ever fetched.
#include "platform/net/WebImageManager.h"

namespace {
const bool kPicturesOffline = (platform::WebImageManager::keepOffline(), true);
} // namespace
