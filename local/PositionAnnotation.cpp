/*
 * Makes a pin at the given coordinate; the shop title and address start out empty.
 */
#include "local/PositionAnnotation.h"

#include <memory>

std::shared_ptr<PositionAnnotation> PositionAnnotation::initWithCoordinate(platform::Coordinate coordinate)
{
    auto annotation = std::make_shared<PositionAnnotation>();
    annotation->centerCoordinate = coordinate;
    return annotation;
}
