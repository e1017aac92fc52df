/*
 * Builds in code the eight row cells of the bundle layout, each sized to the screen's width:
 * makeCell gives a cell with a white container filling its content view, and each style's builder
 * adds its labels and picture views to that container and hands them to the cell through its
 * setters. build returns the cells in the order of NewsListCell::Variant, since the cell takes its
 * styles from the layout by position. registerLayout hands build to the bundle only while the name
 * is still free. Frames are in points from the container's top-left corner.
 */
#include "news/NewsListCellLayout.h"

#include <memory>

#include "core/CellParts.h"
#include "news/NewsListCell.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using platform::Color;
using platform::Font;
using platform::ImageView;
using platform::Label;
using platform::Rect;
using platform::View;

namespace {

// Colours of titles, summaries and release times; the live strip's shade is black at half opacity.
const Color kTitleColor = Color::rgb255(50, 50, 50);
const Color kSummaryColor = Color::rgb255(130, 130, 130);
const Color kTimeColor = Color::rgb255(178, 178, 178);
const Color kLiveShade = Color::rgba(0, 0, 0, 0.5);

// Picture views clip and fill their frame keeping the picture's proportions, so a picture of any
// shape is cropped to its frame and never draws over the parts beside it.
std::shared_ptr<ImageView> addImageView(View& parent, const Rect& frame)
{
    auto imageView = std::make_shared<ImageView>(frame);
    imageView->setClipsToBounds(true);
    imageView->setContentMode(platform::ContentMode::AspectFill);
    parent.addSubview(imageView);
    return imageView;
}

// A cell of the style with its container, as wide as the screen and as high as the style's row.
std::shared_ptr<NewsListCell> makeCell(NewsListCell::Variant variant, double width, double height)
{
    // The style's identifier lets the table hand this cell back only for rows of the same style.
    auto cell = std::make_shared<NewsListCell>(NewsListCell::reuseIdentifierOf(variant));
    cell->setFrame({0, 0, width, height});
    cell->setClipsToBounds(true);
    cell->contentView()->setFrame({0, 0, width, height});
    // Every part of a style goes on this container, which the cell keeps as BgView; the empty
    // style has none.
    auto container = std::make_shared<View>(Rect{0, 0, width, height});
    container->setBackgroundColor(Color::white());
    cell->contentView()->addSubview(container);
    cell->setBgView(container);
    return cell;
}

// The zero-width anchor whose left edge ends the bottom line, on the line's top.
void addAnchor(NewsListCell& cell, double x, double top)
{
    cell.setNewsTypeImgView(addImageView(*cell.BgView(), {x, top, 0, 13}));
}

// Title, summary and the title alone, in a text column.
void addTextColumn(NewsListCell& cell, double x, double width)
{
    View& bg = *cell.BgView();
    // Both titles start at the same point: the one-line title sits above the two-line summary at
    // 31, while the two-line title, 50 high, covers the summary's place for a row with the title
    // alone.
    cell.setNewsTitleLab(CellParts::addLabel(bg, {x, 8, width, 21}, 16, kTitleColor));
    cell.setNewsDescLab(CellParts::addLabel(bg, {x, 31, width, 34}, 13, kSummaryColor, 2));
    cell.setNewsTitleLabel(CellParts::addLabel(bg, {x, 8, width, 50}, 16, kTitleColor, 2));
    cell.setNewsReleasLab(CellParts::addLabel(bg, {x, 70, 80, 13}, 11, kTimeColor));
}

// A title over a wide picture, for the rows whose pictures take the row's width.
void addTitleLine(NewsListCell& cell, double width)
{
    View& bg = *cell.BgView();
    // Here both title labels share one frame, one line high, above pictures that start at 32.
    cell.setNewsTitleLab(CellParts::addLabel(bg, {10, 6, width - 20, 21}, 16, kTitleColor));
    cell.setNewsTitleLabel(CellParts::addLabel(bg, {10, 6, width - 20, 21}, 16, kTitleColor));
}

// The live parts on a shaded strip: state icon, participant icon and count, and the start time.
void addLiveStrip(NewsListCell& cell, const Rect& frame, double fontSize, bool hidden)
{
    auto strip = std::make_shared<View>(frame);
    strip->setBackgroundColor(kLiveShade);
    strip->setHidden(hidden);
    cell.BgView()->addSubview(strip);
    const double w = frame.width;
    const double h = frame.height;
    // For the thumbnail strip, font 10 and height 18: the text is 14 high at top 2 and the state
    // icon 35 wide; for the live row, font 12 and height 30: text 16.4 high at top 6.8.
    const double textHeight = fontSize * 1.2 + 2;
    const double textTop = (h - textHeight) / 2;
    const double icon = fontSize;
    cell.setNewsLiveStateImgView(addImageView(*strip, {4, textTop, textHeight * 2.5, textHeight}));
    // The participant icon and count are placed from the strip's right edge: with width 100 and
    // font 10 the icon is at 36 and the count runs from 48 to 98.
    cell.setNewsLivenOnLineImgView(addImageView(*strip, {w - 6 * fontSize - 4, (h - icon) / 2, icon, icon}));
    cell.setNewsLivenOnLineLab(CellParts::addLabel(*strip, {w - 5 * fontSize - 2, textTop, 5 * fontSize, textHeight}, fontSize,
                                        Color::white()));
    auto time = CellParts::addLabel(*strip, {textHeight * 2.5 + 8, textTop, w - textHeight * 2.5 - 12, textHeight}, fontSize,
                         Color::white());
    // The start time begins hidden in both strips.
    time->setHidden(true);
    cell.setNewsLiveTime(time);
    cell.setNewsLiveBgView(strip);
}

std::shared_ptr<NewsListCell> thumbnailRow(double w)
{
    auto cell = makeCell(NewsListCell::Thumbnail, w, 90);
    View& bg = *cell->BgView();
    cell->setNewsImgView(addImageView(bg, {10, 10, 100, 70}));
    // Centred on the picture: 45 + 15 = 60 = 10 + 100 / 2, and 30 + 15 = 45 = 10 + 70 / 2.
    cell->setBigTypeImgView(addImageView(bg, {45, 30, 30, 30}));
    addTextColumn(*cell, 120, w - 130);
    // Over the bottom 18 points of the picture (62 to 80), hidden until a live article shows it.
    addLiveStrip(*cell, {10, 62, 100, 18}, 10, true);
    addAnchor(*cell, w - 10, 70);
    return cell;
}

std::shared_ptr<NewsListCell> textRow(double w)
{
    auto cell = makeCell(NewsListCell::Text, w, 90);
    addTextColumn(*cell, 10, w - 20);
    addAnchor(*cell, w - 10, 70);
    return cell;
}

std::shared_ptr<NewsListCell> threePictureRow(double w)
{
    auto cell = makeCell(NewsListCell::ThreePicture, w, 115);
    View& bg = *cell->BgView();
    addTitleLine(*cell, w);
    // Three equal pictures with 10-point margins and 5-point gaps: the third ends at 20 + 3 × side
    // = w - 10; for w = 320, side is about 96.7.
    const double side = (w - 30) / 3;
    cell->setNewsImgView(addImageView(bg, {10, 32, side, 60}));
    cell->setNewssecImgView(addImageView(bg, {15 + side, 32, side, 60}));
    cell->setNewstrdImgView(addImageView(bg, {20 + 2 * side, 32, side, 60}));
    // Centred on the first picture: x centre 10 + side / 2, y centre 47 + 15 = 62 = 32 + 60 / 2.
    cell->setBigTypeImgView(addImageView(bg, {10 + side / 2 - 15, 47, 30, 30}));
    cell->setNewsReleasLab(CellParts::addLabel(bg, {10, 97, 80, 13}, 11, kTimeColor));
    addAnchor(*cell, w - 10, 97);
    return cell;
}

std::shared_ptr<NewsListCell> bigPictureRow(double w)
{
    auto cell = makeCell(NewsListCell::BigPicture, w, 184);
    View& bg = *cell->BgView();
    addTitleLine(*cell, w);
    cell->setNewsImgView(addImageView(bg, {10, 32, w - 20, 130}));
    // Centred on the wide picture, which spans 10 to w - 10: centre w / 2, and 77 + 20 = 97 = 32 +
    // 130 / 2.
    cell->setBigTypeImgView(addImageView(bg, {w / 2 - 20, 77, 40, 40}));
    cell->setNewsReleasLab(CellParts::addLabel(bg, {10, 166, 80, 13}, 11, kTimeColor));
    addAnchor(*cell, w - 10, 166);
    return cell;
}

std::shared_ptr<NewsListCell> audioRow(double w)
{
    auto cell = makeCell(NewsListCell::Audio, w, 90);
    View& bg = *cell->BgView();
    cell->setNewsImgView(addImageView(bg, {10, 15, 60, 60}));
    // Centred on the square picture: 25 + 15 = 40 = 10 + 30, and 30 + 15 = 45 = 15 + 30.
    cell->setBigTypeImgView(addImageView(bg, {25, 30, 30, 30}));
    addTextColumn(*cell, 80, w - 90);
    addAnchor(*cell, w - 10, 70);
    return cell;
}

// A row without parts: no container, so the bottom line the cell builds when
// it wakes has nowhere to go and the row shows only what its screen adds.
std::shared_ptr<NewsListCell> emptyRow(double w)
{
    auto cell = std::make_shared<NewsListCell>(NewsListCell::reuseIdentifierOf(NewsListCell::Empty));
    cell->setFrame({0, 0, w, 0});
    cell->contentView()->setFrame({0, 0, w, 0});
    return cell;
}

std::shared_ptr<NewsListCell> voteBannerRow(double w)
{
    auto cell = makeCell(NewsListCell::VoteBanner, w, 85);
    cell->BgView()->setClipsToBounds(true);
    cell->setNewsAdvImgView(addImageView(*cell->BgView(), {10, 5, w - 20, 75}));
    addAnchor(*cell, 0, 70);
    return cell;
}

std::shared_ptr<NewsListCell> liveRow(double w)
{
    auto cell = makeCell(NewsListCell::Live, w, 185);
    View& bg = *cell->BgView();
    bg.setClipsToBounds(true);
    cell->setNewsTitleLab(CellParts::addLabel(bg, {10, 6, w - 20, 21}, 16, kTitleColor));
    cell->setNewsImgView(addImageView(bg, {10, 32, w - 20, 140}));
    // Visible from the start, across the picture's bottom 30 points (142 to 172).
    addLiveStrip(*cell, {10, 142, w - 20, 30}, 12, false);
    addAnchor(*cell, 0, 170);
    return cell;
}

} // namespace

void NewsListCellLayout::registerLayout()
{
    // The bundle calls build when it needs the objects, so the screen's width is read then, not
    // now.
    if (!platform::LayoutBundle::hasLayout(kName))
        platform::LayoutBundle::registerLayout(kName, std::function<platform::LayoutBundle::Objects()>(build));
}

platform::LayoutBundle::Objects NewsListCellLayout::build()
{
    // The width at build time fixes every frame; cells are not resized for a later width.
    const double w = platform::Device::screenSize().width;
    return {thumbnailRow(w), textRow(w), threePictureRow(w), bigPictureRow(w),
            audioRow(w), emptyRow(w), voteBannerRow(w), liveRow(w)};
}
