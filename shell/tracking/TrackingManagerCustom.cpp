/*
 * Turns typed game calls into named events with ordered key and value pairs. The Tracking methods
 * build the fixed pairs, directly or through a shared helper, and Send appends the caller's extras
 * and passes the list to TrackingManager. The manager also holds state that many of these events
 * read, such as Level and the locations, so it has to be up to date before the event is sent.
 * Level code reaches the same static methods through Port, which Register installs.
 */
#include "shell/tracking/TrackingManagerCustom.h"

#include "analytics/TrackingManager.h"
#include "core/logger/VLogger.h"
#include "engine/core/ProcessState.h"

using Vankit::Analytics::TrackingEvent;
using Vankit::Analytics::TrackingManager;
using Vankit::Analytics::TrackingPairs;
using Vankit::Analytics::TrackingParam;
using Vankit::Analytics::TrackingValue;
using P = TrackingParamCustom;

namespace {
// Gives the key text for a TrackingParam from the shared name table. Keys written as plain
// literals, such as play_index, bypass that table, so their spelling here is what gets sent.
std::string Key(TrackingParam p) { return std::string(Vankit::Analytics::NameOf(p)); }

// Fixed parameters, then the extras; a repeated key sends nothing (logged by the manager).
void Send(std::string_view name, TrackingPairs fixed, const TrackingPairs& extra) {
    fixed.insert(fixed.end(), extra.begin(), extra.end());
    TrackingManager::I().LogKeyedEvent(name, std::move(fixed));
}
void Send(TrackingEvent e, TrackingPairs fixed, const TrackingPairs& extra) {
    Send(Vankit::Analytics::NameOf(e), std::move(fixed), extra);
}

std::int32_t TimeEvent() { return TrackingManager::TimeEvent(); }

// The manager keeps locations as text, so reading one back means parsing it. Text that matches no
// ScreenName comes back as none instead of failing, which callers can't tell apart from a location
// that really is none.
P::ScreenName ScreenFrom(const std::string& text) {
    return Engine::EnumFromString<P::ScreenName>(text).value_or(P::ScreenName::none);
}

// The port over the static operations.
class Port final : public Vankit::Core::ILevelTracking {
public:
    void TrackingLevelStartGame(int level, GameModeName mode, int playIndex, int loseIndex) override {
        TrackingManagerCustom::TrackingLevelStartGame(level, mode, playIndex, loseIndex);
    }
    void TrackingLevelEndGame(int level, GameModeName mode, LevelFailedReason reason, bool success, int playIndex,
                              int loseIndex, float durationPlay, const std::string& loseBy) override {
        TrackingManagerCustom::TrackingLevelEndGame(level, mode, reason, success, playIndex, loseIndex, durationPlay, loseBy);
    }
    // The port has no parameter for extras, so level events sent through it carry the fixed pairs
    // alone.
    void TrackingLevelStart(GameModeName mode) override { TrackingManagerCustom::TrackingLevelStart(mode); }
    void TrackingLevelEnd(GameModeName mode, bool success, LevelFailedReason reason) override {
        TrackingManagerCustom::TrackingLevelEnd(mode, success, reason);
    }
    void SetUserProperties(UserProperties key, const Vankit::Core::UserPropertyValue& value) override {
        TrackingManagerCustom::SetUserProperties(key, value);
    }
    // Writes the same static that direct callers use, so both routes see one value.
    void SetLocationStart(LocationStartType location) override { TrackingManagerCustom::LocationStart = location; }
    LocationStartType LocationStart() const override { return TrackingManagerCustom::LocationStart; }
};
}  // namespace

// The port and its reset callback are made on the first call alone, so repeated calls don't pile
// up callbacks. SetLevelTracking sits outside that block and runs on each call, so calling
// Register again puts the same port back if it was cleared or replaced. The port is not deleted
// here, which keeps the installed pointer valid.
void TrackingManagerCustom::Register() {
    static Port* port = [] {
        auto* p = new Port();
        Engine::ProcessState::Register("Palewick.TrackingManagerCustom",
                                       [] { TrackingManagerCustom::LocationStart = P::LocationStartType::none; });
        return p;
    }();
    Vankit::Core::LevelTracking::SetLevelTracking(port);
}

// Takes the level from the manager, unlike TrackingLevelStartGame, which takes it as an argument.
// Both send level_start, so calling both for one run records two starts.
void TrackingManagerCustom::TrackingLevelStart(P::GameModeName mode, const Extra& extra) {
    Send(TrackingEvent::level_start, {{Key(TrackingParam::play_mode), mode}, {Key(TrackingParam::level), TrackingManager::I().Level}},
         extra);
}

void TrackingManagerCustom::TrackingLevelStartGame(int level, P::GameModeName mode, int playIndex, int loseIndex) {
    Send(TrackingEvent::level_start,
         {{Key(TrackingParam::level), level}, {Key(TrackingParam::play_mode), mode}, {"play_index", playIndex},
          {"lose_index", loseIndex}},
         {});
}

void TrackingManagerCustom::TrackingLevelEnd(P::GameModeName mode, bool success, P::LevelFailedReason reason,
                                             const Extra& extra) {
    TrackingPairs p{{Key(TrackingParam::play_mode), mode},
                    {Key(TrackingParam::level), TrackingManager::I().Level},
                    {Key(TrackingParam::success), success}};
    // The reason is left out on success, so the reason key appears on failed levels alone and the
    // argument is ignored for a win.
    if (!success) p.emplace_back(Key(TrackingParam::reason), reason);
    Send(TrackingEvent::level_end, std::move(p), extra);
}

void TrackingManagerCustom::TrackingLevelEndGame(int level, P::GameModeName mode, P::LevelFailedReason reason,
                                                 bool success, int playIndex, int loseIndex, float durationPlay,
                                                 const std::string& loseBy) {
    TrackingPairs p{{Key(TrackingParam::level), level}, {Key(TrackingParam::play_mode), mode},
                    {Key(TrackingParam::success), success}, {"play_index", playIndex},
                    {"lose_index", loseIndex},            {"duration_play", durationPlay}};
    // A win sends seven pairs, the six above plus result=win, and ignores reason and loseBy. A
    // loss sends nine: the reason goes out under both result and reason, followed by lose_by. The
    // result key therefore holds plain text on a win and an enum value on a loss.
    if (success) {
        p.emplace_back("result", "win");
    } else {
        p.emplace_back("result", reason);
        p.emplace_back(Key(TrackingParam::reason), reason);
        p.emplace_back("lose_by", loseBy);
    }
    Send(TrackingEvent::level_end, std::move(p), {});
}

void TrackingManagerCustom::TrackingResource(P::ResourceState state, P::ItemResourceType resource, int amount,
                                             int balance, P::TypeGetResource source, P::TypeItem item,
                                             P::Booster booster, P::GameModeName mode, const Extra& extra) {
    // Any state other than Earn is sent as a sink.
    if (state == P::ResourceState::Earn) TrackingResourceSource(resource, amount, balance, source, item, booster, mode, extra);
    else TrackingResourceSink(resource, amount, balance, source, item, booster, mode, extra);
}

namespace {
// Shared body of the two resource events, which differ in event name alone. The argument names
// don't match the keys: resource goes under name, source under item, and item under item_type. The
// amount is sent as given, with no sign change for a sink, so spending 5 is amount=5 in
// resource_sink.
void Resource(TrackingEvent e, P::ItemResourceType resource, int amount, int balance, P::TypeGetResource source,
              P::TypeItem item, P::Booster booster, P::GameModeName mode, const TrackingPairs& extra) {
    auto& tm = TrackingManager::I();
    Send(e,
         {{Key(TrackingParam::play_mode), mode}, {Key(TrackingParam::level), tm.Level},
          {Key(TrackingParam::name), resource}, {Key(TrackingParam::amount), amount},
          {Key(TrackingParam::balance), balance}, {Key(TrackingParam::item), source},
          {Key(TrackingParam::item_type), item}, {Key(TrackingParam::booster), booster},
          {Key(TrackingParam::location), tm.ResourceLocation()}, {"time_event", TimeEvent()}},
         extra);
}
}  // namespace

void TrackingManagerCustom::TrackingResourceSource(P::ItemResourceType resource, int amount, int balance,
                                                   P::TypeGetResource source, P::TypeItem item, P::Booster booster,
                                                   P::GameModeName mode, const Extra& extra) {
    Resource(TrackingEvent::resource_source, resource, amount, balance, source, item, booster, mode, extra);
}

void TrackingManagerCustom::TrackingResourceSink(P::ItemResourceType resource, int amount, int balance,
                                                 P::TypeGetResource source, P::TypeItem item, P::Booster booster,
                                                 P::GameModeName mode, const Extra& extra) {
    Resource(TrackingEvent::resource_sink, resource, amount, balance, source, item, booster, mode, extra);
}

// Reports a screen event without moving the current location. Location and prelocation are read at
// the time of the call, so a caller that also changes the location has to do so afterwards, as the
// two wrappers below do.
void TrackingManagerCustom::TrackingGameScreen(P::ButtonName button, P::ButtonState state, P::ScreenName opened,
                                               P::ScreenName closed, int valueInt, const std::string& valueString,
                                               float valueFloat, P::GameModeName mode, const Extra& extra) {
    auto& tm = TrackingManager::I();
    Send(TrackingEvent::game_screen,
         {{Key(TrackingParam::play_mode), mode}, {Key(TrackingParam::level), tm.Level},
          {Key(TrackingParam::location), tm.Location()}, {Key(TrackingParam::prelocation), tm.Prelocation()},
          {Key(TrackingParam::button), button}, {Key(TrackingParam::state), state}, {"screen_open", opened},
          {"screen_close", closed}, {"button_value_int", valueInt}, {"button_value_string", valueString},
          {"button_value_float", valueFloat}, {"time_event", TimeEvent()}},
         extra);
}

void TrackingManagerCustom::TrackingGameScreenAutoOpen(P::ScreenName opened, P::ScreenName closed, int valueInt,
                                                       const std::string& valueString, float valueFloat,
                                                       P::GameModeName mode, const Extra& extra) {
    // With no closed screen given, the current location counts as the one being closed.
    if (closed == P::ScreenName::none) closed = GetLocation();
    TrackingGameScreen(P::ButtonName::none, P::ButtonState::show, opened, closed, valueInt, valueString, valueFloat,
                       mode, extra);
    // Moves the location after the event is sent, so the event still carries the screen being
    // left. Opening screen B from screen A sends location=A, screen_open=B and screen_close=A, and
    // then B becomes the location. An opened value of none leaves the location alone.
    if (opened != P::ScreenName::none) SetLocation(opened);
}

void TrackingManagerCustom::TrackingGameScreenButtonClick(P::ButtonName button, P::ScreenName opened,
                                                          P::ScreenName closed, int valueInt,
                                                          const std::string& valueString, float valueFloat,
                                                          P::GameModeName mode, const Extra& extra) {
    // The closed screen is filled in just when the click opens another one. A click that opens
    // nothing keeps screen_close as none and doesn't move the location, so it isn't reported as
    // leaving the screen.
    if (opened != P::ScreenName::none && closed == P::ScreenName::none) closed = GetLocation();
    TrackingGameScreen(button, P::ButtonState::click, opened, closed, valueInt, valueString, valueFloat, mode, extra);
    if (opened != P::ScreenName::none) SetLocation(opened);
}

// Uses the manager's skin location, which is separate from the general location that screen events
// report.
void TrackingManagerCustom::TrackingSkin(int skinId, P::SkinType type, P::SkinState state, P::GameModeName mode,
                                         const Extra& extra) {
    auto& tm = TrackingManager::I();
    Send(TrackingEvent::skin,
         {{Key(TrackingParam::play_mode), mode}, {Key(TrackingParam::level), tm.Level}, {"skin_id", skinId},
          {"skin_type", type}, {"skin_state", state}, {Key(TrackingParam::location), tm.SkinLocation()},
          {"time_event", TimeEvent()}},
         extra);
}

void TrackingManagerCustom::TrackingFeature(P::FeatureName name, P::FeatureState state, int valueInt,
                                            const std::string& valueString, const Extra& extra) {
    // The event name is given as text, so it takes the string overload of Send directly. This
    // event carries no play mode, level or location; a caller that needs them has to add them as
    // extras.
    Send(std::string_view("feature"),
         {{"feature_name", name}, {"feature_state", state}, {"feature_value_int", valueInt},
          {"feature_value_string", valueString}, {"time_event", TimeEvent()}},
         extra);
}

// The three strings are sent as given, empty ones included, and like the feature event this one
// has no level or play mode.
void TrackingManagerCustom::TrackingMoreGamePubScale(const std::string& adTag, const std::string& state,
                                                     const std::string& targetGame, const Extra& extra) {
    Send(std::string_view("more_games"),
         {{"more_game_ad_tag", adTag}, {"more_game_state", state}, {"game_target", targetGame}, {"time_event", TimeEvent()}},
         extra);
}

P::ScreenName TrackingManagerCustom::GetLocation() { return ScreenFrom(TrackingManager::I().Location()); }
P::ScreenName TrackingManagerCustom::GetPreLocation() { return ScreenFrom(TrackingManager::I().Prelocation()); }

// Stores the enum's name as text, the form that GetLocation and GetPreLocation parse back. Later
// screen events report this value, so calling it before the matching event would change that
// event's location.
void TrackingManagerCustom::SetLocation(P::ScreenName screen) {
    Vankit::Logger::VLogger::LogColor("yellow", "Tracking: game_screen :" + Engine::EnumToString(screen));
    TrackingManager::I().SetLocation(Engine::EnumToString(screen));
}

// The value is turned into text whatever its kind, because user properties are stored as a pair of
// strings.
void TrackingManagerCustom::SetUserProperties(P::UserProperties key, const Vankit::Core::UserPropertyValue& value) {
    TrackingManager::I().SetUserProperty(Engine::EnumToString(key), value.Text());
}
