#pragma once

namespace platform {

class Carousel;

// Told of a tap on a carousel's picture, with the item's index in the lists.
class CarouselDelegate {
public:
    virtual ~CarouselDelegate() = default;
    virtual void carouselDidSelectItemAtIndex(Carousel& carousel, int index)
    {
        (void)carousel;
        (void)index;
    }
};

} // namespace platform
