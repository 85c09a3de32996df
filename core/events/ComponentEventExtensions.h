#pragma once
// Bus operations callable from any component; the component itself is not used. Keys are text
// or enum values; an enum key is its member name (decimal digits when it names no member), so
// GameMenuEvents::UpdateTimePlay and "UpdateTimePlay" are the same key. Listener and argument
// forms are those of EventDispatcher.
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/events/EventDispatcher.h"
#include "engine/core/EnumNames.h"

namespace Engine {
class Component;
}

namespace Vankit::Core {

namespace detail {
template <class E>
    requires std::is_enum_v<E>
std::string EventKey(E key) {
    return Engine::EnumToString(key);
}
inline std::string_view EventKey(std::string_view key) { return key; }

template <class K>
concept EventKeyType = std::is_enum_v<K> || std::is_convertible_v<const K&, std::string_view>;
}  // namespace detail

template <detail::EventKeyType K, class... L>
void AddEventListener(const Engine::Component& /*component*/, const K& key, L&&... listener) {
    EventDispatcher::Instance().AddListener(detail::EventKey(key), std::forward<L>(listener)...);
}

template <detail::EventKeyType K, class... L>
void RemoveEventListener(const Engine::Component& /*component*/, const K& key, L&&... listener) {
    EventDispatcher::Instance().RemoveListener(detail::EventKey(key), std::forward<L>(listener)...);
}

template <detail::EventKeyType K, class... A>
void DispatchEvent(const Engine::Component& /*component*/, const K& key, const A&... args) {
    EventDispatcher::Instance().Dispatch(detail::EventKey(key), args...);
}

template <detail::EventKeyType K>
void RemoveAllEventListeners(const Engine::Component& /*component*/, const K& key) {
    EventDispatcher::Instance().RemoveAllListeners(detail::EventKey(key));
}

template <detail::EventKeyType K>
bool HasEventListeners(const Engine::Component& /*component*/, const K& key) {
    return EventDispatcher::Instance().HasListeners(detail::EventKey(key));
}

template <detail::EventKeyType K>
int GetEventListenerCount(const Engine::Component& /*component*/, const K& key) {
    return EventDispatcher::Instance().GetListenerCount(detail::EventKey(key));
}

}  // namespace Vankit::Core
