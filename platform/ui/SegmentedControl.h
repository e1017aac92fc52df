#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace platform {

// Side-by-side segments of equal width, one selected. A tap on another segment
// selects it and sends ValueChanged.
class SegmentedControl : public Control {
public:
    static constexpr int kNoSegment = -1;

    SegmentedControl() = default;
    explicit SegmentedControl(std::vector<std::string> items) : items_(std::move(items)) {}
    std::string className() const override { return "SegmentedControl"; }

    int numberOfSegments() const { return static_cast<int>(items_.size()); }
    const std::vector<std::string>& items() const { return items_; }
    std::string titleForSegment(int index) const;
    void setTitle(const std::string& title, int segment);
    void insertSegment(const std::string& title, int index);
    void removeAllSegments();
    int selectedSegmentIndex() const { return selected_; }
    // Set by code: no event.
    void setSelectedSegmentIndex(int index);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool momentary) { momentary_ = momentary; }

    std::string dumpText() const override;
    std::vector<std::string> dumpState() const override;
    // A rounded outline in the tint split into equal segments, the selected one
    // filled in the tint with its title in white.
    void draw(ImageContext& context, const Rect& rect) override;

protected:
    void tapped(Point point) override;

private:
    std::vector<std::string> items_;
    int selected_ = kNoSegment;
    bool momentary_ = false;
};

} // namespace platform
