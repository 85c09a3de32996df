// A game source that opens the SDK's namespaces names each bus key holder unqualified: there is
// one definition of each, with the key text its service listens on.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/events/EventConstants.h"
#include "core/toast/ToastEvent.h"
#include "core/ui/AddItemEffectEvent.h"
#include "core/ui/UIEvents.h"
#include "engine/core/EnumNames.h"

using namespace Vankit::Core;
using namespace Vankit::UISystem;
using namespace Vankit::ToastNotification;

namespace {

TEST(EventKeys, EachKeyHolderHasOneDefinitionWithItsKeyText) {
    struct Case {
        std::string key;
        std::string_view text;
    };
    const Case cases[] = {
        {std::string(ToastEvent::ShowToast), "Toast"},
        {std::string(AddItemEffectEvent::UpdateCanvas), "UpdateCanvas"},
        {std::string(AddItemEffectEvent::ShowSpendItemUI), "ShowSpendItemUI"},
        {Engine::EnumToString(GameMenuEvents::UpdateDeadCount), "UpdateDeadCount"},
        {Engine::EnumToString(UIEvents::GameMenuEvents::UpdateTimePlay), "UpdateTimePlay"},
        {std::string(EventConstants::UpdateCanvas), "UpdateCanvas"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key, c.text);
}

}  // namespace
