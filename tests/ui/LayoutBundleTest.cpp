#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"

using namespace platform;

namespace {

// A cell whose layout file holds two variants; it sets its outlet and wakes.
class VariantCell : public View {
public:
    explicit VariantCell(std::vector<std::string>* woke) : woke_(woke) {}
    std::string className() const override { return "VariantCell"; }
    void awakeFromNib() override { woke_->push_back("cell " + std::to_string(tag()) + " title=" + title->text()); }
    std::shared_ptr<Label> title;

private:
    std::vector<std::string>* woke_;
};

struct Owner {
    std::shared_ptr<Label> headerLabel;
};

} // namespace

TEST(LayoutBundleTest, LoadGivesTheTopLevelObjectsInOrderWithOutletsSetAndWoken)
{
    std::vector<std::string> woke;
    LayoutBundle::registerLayout<Owner>("TestVariantCell", [&woke](Owner* owner) {
        LayoutBundle::Objects objects;
        for (int i = 0; i < 2; ++i) {
            auto cell = std::make_shared<VariantCell>(&woke);
            cell->setTag(i);
            cell->title = std::make_shared<Label>();
            cell->title->setText(i == 0 ? "thumbnail" : "big picture");
            cell->addSubview(cell->title);
            objects.push_back(cell);
        }
        if (owner)
            owner->headerLabel = std::static_pointer_cast<VariantCell>(objects[1])->title;
        return objects;
    });

    Owner owner;
    auto objects = LayoutBundle::load("TestVariantCell", &owner);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1]->tag(), 1);
    EXPECT_EQ(owner.headerLabel->text(), "big picture");
    // Every object is woken after the outlets are set, children first.
    EXPECT_EQ(woke, (std::vector<std::string>{"cell 0 title=thumbnail", "cell 1 title=big picture"}));

    // Each load builds new objects; an owner of another type is not handed to the builder.
    int other = 0;
    auto again = LayoutBundle::load("TestVariantCell", &other);
    EXPECT_NE(again[0], objects[0]);
    EXPECT_TRUE(LayoutBundle::load("NoSuchLayout").empty());
}
