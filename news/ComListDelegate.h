#pragma once

#include <memory>

#include "platform/ui/IndexPath.h"

struct ComListVO;

// The owner of a ComListCell: told when the reader taps the row's like or reply control.
class ComListDelegate {
public:
    virtual ~ComListDelegate() = default;
    virtual void ComthumbUpActions(const std::shared_ptr<ComListVO>& comment, const platform::IndexPath& indexPath) = 0;
    virtual void CommentsAction(const std::shared_ptr<ComListVO>& comment, const platform::IndexPath& indexPath) = 0;
};
