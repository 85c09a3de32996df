#pragma once
// Sample panels: a single-instance menu, a menu derived from it, and a plain popup.
#include "core/ui/UIPanel.h"
#include "core/ui/UIPanelSingleton.h"

namespace Vankit::UISystem {

class SampleMenu : public UIPanelSingleton<SampleMenu> {
public:
    static constexpr const char* kTypeName = "SampleMenu";
    // Logs "DoSomething" (debug, channel "default").
    virtual void DoSomething();
};

class SampleUI : public SampleMenu {
public:
    static constexpr const char* kTypeName = "SampleUI";
    // The base one, then "DoSomething" at info level.
    void DoSomething() override;
};

class SamplePopup : public UIPanel {
public:
    static constexpr const char* kTypeName = "SamplePopup";
};

}  // namespace Vankit::UISystem
