/*
 * Makes the screen's view a full-screen collection view using the given layout, or a default flow
 * layout. When the view loads, the controller becomes its data source and delegate, and then
 * configureCollectionView runs for subclasses to extend. The base reports no sections or items and
 * dequeues the plain "Cell". Page begin and end go to analytics under the name BaseViewController
 * derives from the class name.
 */
#include "core/BaseCollectionViewController.h"

#include "core/BaseViewController.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Device.h"

BaseCollectionViewController::BaseCollectionViewController(
    std::shared_ptr<platform::CollectionViewFlowLayout> layout)
    : layout_(layout ? std::move(layout) : std::make_shared<platform::CollectionViewFlowLayout>())
{
}

std::shared_ptr<platform::CollectionView> BaseCollectionViewController::collectionView()
{
    // The cast relies on loadView having set a CollectionView.
    return std::static_pointer_cast<platform::CollectionView>(view());
}

void BaseCollectionViewController::loadView()
{
    setView(std::make_shared<platform::CollectionView>(platform::Device::screenBounds(), layout_));
}

void BaseCollectionViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    auto collection = collectionView();
    // Registered before any cell is requested, so the dequeue in cellForItemAtIndexPath finds the
    // id.
    collection->registerClass<platform::CollectionViewCell>(kCellIdentifier);
    collection->setDataSource(sharedAs<platform::CollectionViewDataSource>());
    collection->setDelegate(sharedAs<platform::CollectionViewDelegate>());
    // Runs last, after data source and delegate are set, so an override sees a wired view.
    configureCollectionView();
}

void BaseCollectionViewController::didReceiveMemoryWarning()
{
    platform::ViewController::didReceiveMemoryWarning();
}

void BaseCollectionViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // className is virtual, so each subclass reports its own page, and begin and end use the same
    // name.
    platform::AnalyticsClient::beginPage(BaseViewController::analyticsPageName(className()));
}

void BaseCollectionViewController::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    platform::AnalyticsClient::endPage(BaseViewController::analyticsPageName(className()));
}

void BaseCollectionViewController::configureCollectionView()
{
    auto collection = collectionView();
    collection->setShowsVerticalScrollIndicator(false);
    collection->setAlwaysBounceVertical(true);
}

int BaseCollectionViewController::numberOfSectionsInCollectionView(platform::CollectionView&)
{
    return 0;
}

int BaseCollectionViewController::numberOfItemsInSection(platform::CollectionView&, int)
{
    return 0;
}

std::shared_ptr<platform::CollectionViewCell> BaseCollectionViewController::cellForItemAtIndexPath(
    platform::CollectionView& collectionView, const platform::IndexPath& indexPath)
{
    // Reached only when a subclass reports items without overriding this method.
    return collectionView.dequeueReusableCell(kCellIdentifier, indexPath);
}
