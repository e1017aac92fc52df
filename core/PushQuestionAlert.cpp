/*
 * Builds the two-button push question and tags it kTag, so the alert handler can recognise it and
 * read back the payload it keeps.
 */
#include "core/PushQuestionAlert.h"

#include "platform/foundation/Bundle.h"

PushQuestionAlert::PushQuestionAlert(std::string payload, std::weak_ptr<platform::AlertViewDelegate> delegate)
    : platform::AlertView(platform::Bundle::localizedString("NewsPushTitle"), "是否查看？", std::move(delegate), "",
                          {"确定", "取消"}),
      payload_(std::move(payload))
{
    setTag(kTag);
}
