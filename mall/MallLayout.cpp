/*
 * Hands a mall list's insets for the bars to BarsInset.
 */
#include "mall/MallLayout.h"

#include "core/BarsInset.h"
#include "platform/ui/ScrollView.h"

namespace MallLayout {

void adjustForBars(platform::ScrollView& list)
{
    BarsInset::adjust(list);
}

} // namespace MallLayout
