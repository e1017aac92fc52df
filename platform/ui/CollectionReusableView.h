#pragma once

#include <string>

#include "platform/ui/View.h"

namespace platform {

// A view that a collection puts aside when it scrolls away and hands out again
// for the same identifier: the base of cells and of section headers and footers.
class CollectionReusableView : public View {
public:
    using View::View;
    std::string className() const override { return "CollectionReusableView"; }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Called before the collection hands the view out again; clear content here.
    virtual void prepareForReuse() {}

private:
    friend class CollectionView;
    std::string reuseIdentifier_;
    // The collection's pool the view goes back to (identifier and, for headers and footers, kind).
    std::string poolKey_;
};

} // namespace platform
