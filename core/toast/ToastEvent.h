#pragma once
// The event-bus key on which the toast service listens: arguments (messages, item type, mode).

namespace Vankit::ToastNotification {

struct ToastEvent {
    static constexpr const char* ShowToast = "Toast";
};

}  // namespace Vankit::ToastNotification
