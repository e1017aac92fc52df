#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform {
class CollectionView;
class CollectionViewFlowLayout;
} // namespace platform

// The base of the app's collection screens: the screen's view is one
// collection view with the layout it was made with, which the screen feeds and
// lays out as its data source and delegate. It reports the screen's page begin
// and end to the usage-analytics client, like BaseViewController.
class BaseCollectionViewController : public platform::ViewController,
                                     public platform::CollectionViewDataSource,
                                     public platform::CollectionViewDelegate {
public:
    // The reuse id of the plain cell that the base registers.
    static constexpr const char* kCellIdentifier = "Cell";

    explicit BaseCollectionViewController(std::shared_ptr<platform::CollectionViewFlowLayout> layout);
    std::string className() const override { return "BaseCollectionViewController"; }

    const std::shared_ptr<platform::CollectionViewFlowLayout>& collectionViewLayout() const { return layout_; }
    // The screen's view; loads it on first use.
    std::shared_ptr<platform::CollectionView> collectionView();

    void loadView() override;
    // Registers the plain cell under "Cell", then configures the collection view.
    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // No vertical scroll indicator; the list always bounces vertically.
    virtual void configureCollectionView();

    // No sections and no items until a subclass says otherwise.
    int numberOfSectionsInCollectionView(platform::CollectionView& collectionView) override;
    int numberOfItemsInSection(platform::CollectionView& collectionView, int section) override;
    std::shared_ptr<platform::CollectionViewCell> cellForItemAtIndexPath(platform::CollectionView& collectionView,
                                                                         const platform::IndexPath& indexPath) override;

private:
    std::shared_ptr<platform::CollectionViewFlowLayout> layout_;
};
