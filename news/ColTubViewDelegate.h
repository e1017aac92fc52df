#pragma once

#include <string>

// Hears that a like or favourite sent through a ColTubView was accepted.
class ColTubViewDelegate {
public:
    virtual ~ColTubViewDelegate() = default;
    virtual void CollectionSuccess(const std::string& itemId) { (void)itemId; }
};
