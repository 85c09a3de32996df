/*
 * Follows a level run and writes its events as report lines while the object lives. It places
 * itself between the game and its ports: a tracking wrapper prints and passes on, and an ad
 * wrapper answers every request it accepts with "no ad". A late-tick hook compares the world with
 * the state of the last frame and reports changes, and subscribes to trees and the player as they
 * first appear. The destructor takes all of this back and restores the previous tracking port.
 */
#include "app/LevelRunReport.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/Report.h"
#include "core/services/IAdWrapperPort.h"
#include "core/data/GameLevelData.h"
#include "core/services/ILevelTracking.h"
#include "core/ui/UISystem.h"
#include "engine/core/EnumNames.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/World.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "core/events/EventDispatcher.h"
#include "gameplay/enemy/EnemyBase.h"
#include "gameplay/enemy/MovingTree.h"
#include "gameplay/enemy/TrapTrees.h"
#include "gameplay/enemy/BallFollowTree.h"
#include "gameplay/enemy/ShootingTree.h"
#include "gameplay/enemy/WhipTree.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/culling/CullingSystemSingleton.h"
#include "gameplay/pickups/Pickups.h"
#include "gameplay/player/PlayerMovement.h"
#include "shell/PopupVictory.h"

namespace App {

namespace {

using Vankit::Core::ILevelTracking;
using Vankit::Core::IAdWrapperPort;

// Deduced from the argument, so one helper serves game modes, failure reasons, ad locations and
// pickup kinds.
std::string Name(auto value) { return Engine::EnumToString(value); }

// Prints what the level run reports and hands it on to the game's own port.
class ReportingTracking : public ILevelTracking {
public:
    // The inner port may be null, and each forwarding method checks for that. It is not owned and
    // must outlive this wrapper.
    explicit ReportingTracking(ILevelTracking* inner) : inner_(inner) {}
    // Needed by the destructor of LevelRunReport to put the previous port back.
    ILevelTracking* inner() const { return inner_; }

    void TrackingLevelStartGame(int level, GameModeName mode, int playIndex, int loseIndex) override {
        Report(fmt::format("Tracking: level_start {} level {} (play_index {}, lose_index {})", Name(mode), level,
                           playIndex, loseIndex));
        if (inner_) inner_->TrackingLevelStartGame(level, mode, playIndex, loseIndex);
    }
    // On a win the printed line says "win" and leaves out the reason and lose_by, since they
    // describe a loss. The inner port still gets every argument unchanged.
    void TrackingLevelEndGame(int level, GameModeName mode, LevelFailedReason reason, bool success, int playIndex,
                              int loseIndex, float durationPlay, const std::string& loseBy) override {
        Report(fmt::format("Tracking: level_end {} level {} {} (play_index {}, lose_index {}, {:.2f} s{})", Name(mode),
                           level, success ? std::string("win") : Name(reason), playIndex, loseIndex, durationPlay,
                           success ? std::string() : ", lose_by " + loseBy));
        if (inner_)
            inner_->TrackingLevelEndGame(level, mode, reason, success, playIndex, loseIndex, durationPlay, loseBy);
    }
    void TrackingLevelStart(GameModeName mode) override {
        Report("Tracking: level_start " + Name(mode));
        if (inner_) inner_->TrackingLevelStart(mode);
    }
    void TrackingLevelEnd(GameModeName mode, bool success, LevelFailedReason reason) override {
        Report("Tracking: level_end " + Name(mode) + " " + (success ? std::string("win") : Name(reason)));
        if (inner_) inner_->TrackingLevelEnd(mode, success, reason);
    }
    // Passed on without a report line.
    void SetUserProperties(UserProperties key, const Vankit::Core::UserPropertyValue& value) override {
        if (inner_) inner_->SetUserProperties(key, value);
    }
    void SetLocationStart(LocationStartType location) override {
        // Kept here as well, so that LocationStart has an answer when there is no inner port. With
        // one, the inner port's own value is returned.
        location_ = location;
        if (inner_) inner_->SetLocationStart(location);
    }
    LocationStartType LocationStart() const override { return inner_ ? inner_->LocationStart() : location_; }

private:
    ILevelTracking* inner_;
    LocationStartType location_ = LocationStartType::none;
};

// No ad mediation yet: every request is answered "no ad" at the end of its frame.
class NoAdWrapper : public IAdWrapperPort {
public:
    NoAdWrapper() {
        // The hook captures this, so the wrapper must stay at one address until its destructor
        // removes the hook.
        hook_ = Engine::FrameHooks::Main().AddHook(Engine::FramePhase::EndOfFrame, "App.NoAdWrapper", [this] { Answer(); });
    }
    ~NoAdWrapper() override { Engine::FrameHooks::Main().RemoveHook(hook_); }

    void ShowInterstitial(Callback callback, Callback callbackFail, TrackingParamCustom::Location location,
                          bool canShow) override {
        // A request that may not show an ad counts as finished: the caller continues at once
        // through the normal callback, with no report line and no wait.
        if (!canShow) {
            if (callback) callback();
            return;
        }
        Report("Interstitial requested (location " + Name(location) + ")");
        // Only the failure callback is kept, since no ad will be shown. It runs at the end of the
        // frame and not inside this call, so the caller is never re-entered from its own request.
        pending_.push_back(std::move(callbackFail));
    }

private:
    void Answer() {
        std::vector<Callback> due;
        // A failure callback may ask for another interstitial, which appends to pending_. Taking
        // the list out first keeps this loop's iterators valid and leaves the new request for the
        // next run of the hook.
        due.swap(pending_);
        for (auto& fail : due) {
            Report("Interstitial: no ad; the game goes on");
            if (fail) fail();
        }
    }
    std::vector<Callback> pending_;
    Engine::FrameHooks::HookId hook_{};
};

}  // namespace

// Lives on the heap behind a unique_ptr because its address is handed out: the frame hook captures
// it, the revive listener is registered under it, and the ad port points to one of its members.
struct LevelRunReport::State {
    // Owned here, while the tracking registry holds only the raw pointer, so it must be
    // unregistered before this state goes.
    std::unique_ptr<ReportingTracking> tracking;
    NoAdWrapper ads;
    Engine::FrameHooks::HookId watch{};
    // -2 means no frame with a level has been looked at yet, and -1 means a level without a
    // current check point.
    int checkPoint = -2;
    bool inSpeedZone = false;
    bool victory = false;
    bool popup = false;
    // Instance ids of trees already subscribed to. Ids and not pointers, so a destroyed tree
    // leaves nothing dangling.
    std::unordered_set<std::uint64_t> trees;
    Engine::Ref<Palewick::GamePlay::Player::PlayerController> player;
    bool inZone = false;  // this frame's walk found a tracked speed zone
    float zoneFactor = 1;

    // One walk per frame: trees and the player as they appear, and the speed zone the player is in.
    void WatchObjects() {
        using Palewick::GamePlay::Enemy::EnemyBase;
        using Palewick::GamePlay::Player::PlayerController;
        // Reset before each walk; otherwise a zone once found would count for ever and leaving it
        // would go unnoticed.
        inZone = false;
        zoneFactor = 1;
        PlayerController* found = nullptr;
        Engine::World::Main().ForEachObject([&](Engine::GameObject& o) {
            // insert tells whether the id is new, so a tree is subscribed to once and its events
            // are not printed twice.
            if (auto* tree = o.GetComponent<EnemyBase>(); tree && trees.insert(tree->InstanceId()).second) WatchTree(*tree);
            if (auto* zone = o.GetComponent<Palewick::GamePlay::Player::PlayerSpeedZone>(); zone && zone->Tracked()) {
                // If several tracked zones are found in one walk, the factor of the last one
                // visited stands.
                inZone = true;
                zoneFactor = zone->SpeedMultiplier();
            }
            // Looks for a player only while the stored reference gives none, so a player created
            // later, after the first is gone, is subscribed to as well.
            if (!found && !player.get()) found = o.GetComponent<PlayerController>();
        });
        if (found) WatchPlayer(*found);
    }

    void WatchPlayer(Palewick::GamePlay::Player::PlayerController& p) {
        using Palewick::GamePlay::Enemy::EnemyBase;
        // Stored first, which stops the next frame's walk from subscribing to the same player
        // again.
        player = Engine::Ref<Palewick::GamePlay::Player::PlayerController>(&p);
        Engine::Ref<Palewick::GamePlay::Player::PlayerController> pref(&p);
        p.OnDamagedByEnemy.Add(p, [pref](EnemyBase* source, float damage) {
            auto* pl = pref.get();
            if (!pl) return;
            // The source may be null, and the line then names it "null".
            Report(fmt::format("Hit by {}: {} damage (health {})", source ? source->EnemyName() : std::string("null"),
                               damage, pl->CurrentHealth()));
        });
    }

    // A tree seen for the first time: triggers, strikes, resets, and what its kind reports.
    static void WatchTree(Palewick::GamePlay::Enemy::EnemyBase& tree) {
        using namespace Palewick::GamePlay::Enemy;
        // The listeners hold this reference and not the plain one, and ask it again at each event;
        // if it gives null they print nothing.
        Engine::Ref<EnemyBase> ref(&tree);
        tree.OnPlayerEnteredVolume.Add(tree, [ref](int id) {
            if (auto* t = ref.get()) Report(fmt::format("Tree {} triggered (volume {})", t->EnemyName(), id));
        });
        tree.OnResetAfterRevive.Add(tree, [ref] {
            if (auto* t = ref.get()) Report(fmt::format("Tree {} reset after the revive", t->EnemyName()));
        });
        // The strike event exists only on this kind of tree, so the cast decides whether there is
        // anything to subscribe to.
        if (auto* whip = dynamic_cast<WhipTree*>(&tree))
            whip->OnStrike.Add(tree, [ref] {
                if (auto* t = ref.get()) Report(fmt::format("Tree {} strikes", t->EnemyName()));
            });
        WatchTrapOrCarry(tree, ref);
        WatchBallsAndShots(tree, ref);
    }

    // Balls dropped and exploded, and shots fired (the hits are the player's "Hit by" lines).
    static void WatchBallsAndShots(Palewick::GamePlay::Enemy::EnemyBase& tree,
                                   const Engine::Ref<Palewick::GamePlay::Enemy::EnemyBase>& ref) {
        using namespace Palewick::GamePlay::Enemy;
        if (auto* shooter = dynamic_cast<ShootingTree*>(&tree))
            shooter->OnShot.Add(tree, [ref](EnemyProjectile*) {
                if (auto* t = ref.get()) Report(fmt::format("Tree {} shoots", t->EnemyName()));
            });
        auto* balls = dynamic_cast<BallFollowTree*>(&tree);
        if (!balls) return;
        // Subscribes to the balls in the list at the moment the tree is first seen; null entries
        // are skipped.
        for (const auto& b : balls->_listBalls) {
            BallFollow* ball = b.get();
            if (!ball) continue;
            // Both this text and the ball's name are copied into the listeners, so printing a line
            // does not touch the ball again.
            const std::string what = ball->isBomb ? "bomb ball " : "ball ";
            ball->OnDropped.Add(*ball, [ref, what, n = ball->name()] {
                if (auto* t = ref.get()) Report(fmt::format("Tree {} drops {}{}", t->EnemyName(), what, n));
            });
            ball->OnExploded.Add(*ball, [ref, n = ball->name()] {
                if (auto* t = ref.get()) Report(fmt::format("Tree {}: bomb ball {} explodes", t->EnemyName(), n));
            });
        }
    }

    // Set at the first frame that has a level, and not reset afterwards, so the count is printed
    // at most once per report object.
    bool pickupsCounted = false;
    Palewick::GamePlay::Pickups::CollectiblePickup::ListenerId pickups{};
    struct PartState {
        bool reported = false;  // the state last printed (off = true)
        bool now = false;
        int held = 0;           // frames `now` has held
        int flips = 0;          // changes since the state last held
        bool edgeReported = false;
        std::string key;        // "object kind", made when the part is first seen
    };
    // A part seen for the first time gets a default entry, which counts as switched on and already
    // reported, so parts that start visible produce no line.
    std::unordered_map<std::uint64_t, PartState> culled;  // by the part's instance id

    void Watch() {
        // Culling and objects are watched even when no level controller exists yet; everything
        // after the check below needs one.
        WatchCulling();
        // Has to run before the speed zone comparison further down, which reads the inZone and
        // zoneFactor it sets.
        WatchObjects();
        using Palewick::GamePlay::LevelController;
        using Palewick::GamePlay::GameTreeManager;
        if (!LevelController::IsInstanceValid()) return;
        auto level = LevelController::Instance();
        // The index is used only when there is a current check point; -1 stands for none.
        const int index = level->CurrentCheckPoint() ? level->CheckPointIndex() : -1;
        if (!pickupsCounted) {
            pickupsCounted = true;
            int all = 0, gone = 0;
            for (auto* p : Engine::World::Main().FindAllOfType<Palewick::GamePlay::Pickups::CollectiblePickup>(true)) {
                ++all;
                if (p->consumed()) ++gone;
            }
            // With 12 pickups of which 3 are already consumed this reads "12 (3 collected in
            // earlier runs, hidden)". A level without pickups gets no line.
            if (all > 0) Report(fmt::format("Pickups in the level: {} ({} collected in earlier runs, hidden)", all, gone));
        }
        if (index != checkPoint) {
            // From -2 to 0 prints "Level starts at check point 0", and from 0 to 1 prints "Check
            // point 1 reached". If the first look gives -1, nothing is printed, and the 0 that
            // follows is reported as reached. A change back to -1 is stored silently.
            if (checkPoint != -2 && index >= 0)
                Report(fmt::format("Check point {} reached at {} (saved index {})", index, level->PlayTimeText(),
                                   Vankit::Core::GameLevelData::Instance().CheckPointIndex()));
            else if (index >= 0)
                Report(fmt::format("Level starts at check point {}", index));
            checkPoint = index;
        }
        // Only entering and leaving are reported. Going straight from one zone into another keeps
        // inZone true and prints nothing, even if the factor differs.
        if (inZone != inSpeedZone) {
            Report(inZone ? fmt::format("Speed zone: in (speed x{})", zoneFactor) : std::string("Speed zone: out"));
            inSpeedZone = inZone;
        }
        // The flag is tested first, so once the victory is reported the manager is no longer
        // asked. The victory status lasts for many frames, and without the flag the line would
        // repeat in each.
        if (!victory && Vantor::Manager::GameManager::IsInstanceValid() &&
            GameTreeManager::I()->gameplayStatus == Vantor::Manager::eGamePlayState::victory) {
            victory = true;
            Report(fmt::format("Victory in {}: {}", level->PlayTimeText(),
                               GameTreeManager::isNewRecordTime ? std::string("a new record")
                                                                : fmt::format("the record stays {:.2f} s",
                                                                              Vankit::Core::GameLevelData::Instance().CompleteTime())));
        }
        // Same pattern as the victory: one line the first time the popup is found showing. The
        // validity check comes first, so the UI system is asked for its instance only when it has
        // one.
        if (!popup && Vankit::UISystem::UISystem::IsInstanceValid() &&
            Vankit::UISystem::UISystem::Instance()->IsShowing<Palewick::PopupVictory>()) {
            popup = true;
            Report("Popup 'PopupVictory' shown; the in-level menu is hidden");
        }
    }

    // Darts, falls and rises, and the moving trees' legs and carry.
    static void WatchTrapOrCarry(Palewick::GamePlay::Enemy::EnemyBase& tree,
                                 const Engine::Ref<Palewick::GamePlay::Enemy::EnemyBase>& ref) {
        using namespace Palewick::GamePlay::Enemy;
        // The first matching kind wins, so a tree takes the subscriptions of one branch at most.
        if (auto* dart = dynamic_cast<DartTree*>(&tree)) {
            dart->OnDartArrived.Add(tree, [ref] {
                // The reference is to the base type, so the listener casts again to reach the
                // landing point, which is read when the event fires.
                if (auto* t = dynamic_cast<DartTree*>(ref.get()))
                    Report(fmt::format("Tree {} darts and lands at {}", t->EnemyName(),
                                       t->StateDart()->Destination().ToString()));
            });
        } else if (auto* fall = dynamic_cast<FallTree*>(&tree)) {
            fall->OnFallStarted.Add(tree, [ref] {
                if (auto* t = ref.get()) Report(fmt::format("Tree {} falls over", t->EnemyName()));
            });
        } else if (auto* rise = dynamic_cast<HiddenUndergroundTree*>(&tree)) {
            rise->OnEmergeStarted.Add(tree, [ref] {
                auto* t = dynamic_cast<HiddenUndergroundTree*>(ref.get());
                if (t)
                    Report(fmt::format("Tree {} rises from the ground to {}", t->EnemyName(), t->EmergeEndWorld().ToString()));
            });
        } else if (auto* mover = dynamic_cast<MovingTree*>(&tree)) {
            mover->OnLegStarted.Add(tree, [ref](bool out) {
                if (auto* t = ref.get()) Report(fmt::format("Tree {} glides {}", t->EnemyName(), out ? "out" : "back"));
            });
            // Where the ride starts and ends, so a reader sees what it crossed.
            const auto carryLine = [ref](const char* what) {
                auto* t = dynamic_cast<MovingTree*>(ref.get());
                // The player is looked up at the moment of the event, because the tree may have
                // been subscribed to before any player existed. Without one the line is dropped.
                auto* p = Engine::World::Main().FindFirstOfType<Palewick::GamePlay::Player::PlayerController>();
                if (t && p) Report(fmt::format("Tree {} {} {}", t->EnemyName(), what, p->transform().position().ToString()));
            };
            // Captures the helper by value, since the local is gone by the time the tree picks
            // anyone up.
            mover->OnPlayerAttached.Add(tree, [carryLine] { carryLine("picks the player up at"); });
            mover->OnPlayerDetached.Add(tree, [carryLine] { carryLine("sets the player down at"); });
        }
    }

    // Parts switched off or back on by the distance culling, one line per change that holds for a
    // quarter of a second; a part at the view's edge, which the hysteresis turns off and on at
    // alternate checks, gets one line for the whole stretch.
    void WatchCulling() {
        using Quillmarsh::CullingSystemGamePlay::CullingSystemSingleton;
        if (!CullingSystemSingleton::IsInstanceValid()) return;
        // Counted in frames, so the quarter of a second holds at 60 frames per second; at 30 it
        // takes half a second.
        constexpr int kHold = 15;
        // Lines are gathered during the walk and printed after it, which groups each frame's
        // changes as edge, off, on.
        std::vector<std::string> off, on, edge;
        CullingSystemSingleton::Instance()->ForEachPart([&](const Engine::Component& part, bool isCulled) {
            PartState& st = culled[part.InstanceId()];
            // Built once per part, since this runs for each part in every frame. A later rename of
            // the object does not show.
            if (st.key.empty()) st.key = part.gameObject().name() + " " + part.TypeNameOf();
            const std::string& key = st.key;
            if (st.now != isCulled) {
                // A change starts the hold count again. A part that goes off and stays off has
                // held 1 in the frame of the change and is reported in the 15th frame of that
                // state.
                st.now = isCulled;
                st.held = 0;
                // For a part that switches every 5 frames, held never gets to 15 while flips goes
                // 1, 2, 3; the third change prints the edge line once, and edgeReported keeps the
                // following changes quiet.
                if (++st.flips >= 3 && !st.edgeReported) {
                    st.edgeReported = true;
                    edge.push_back(key);
                }
            }
            // Ends the work for this part only; the walk goes on with the next.
            if (++st.held < kHold) return;
            // The state has settled, so the next stretch of switching is counted from zero and may
            // get an edge line of its own.
            st.flips = 0;
            st.edgeReported = false;
            // A part that flickered and came to rest as last reported needs no line; one that
            // settled the other way is reported now.
            if (st.reported == st.now) return;
            st.reported = st.now;
            (st.now ? off : on).push_back(key);
        });
        for (const auto& k : edge) Report("Culling: " + k + " at the view's edge: off and back on at alternate checks");
        for (const auto& k : off) Report("Culling: " + k + " off (out of view)");
        for (const auto& k : on) Report("Culling: " + k + " back on");
    }
};

LevelRunReport::LevelRunReport() : state_(std::make_unique<State>()) {
    state_->pickups = Palewick::GamePlay::Pickups::CollectiblePickup::AddCollectedAny([](auto& p) {
        Report(fmt::format("Pickup '{}' collected: {} x{}, saved for level {}", p.gameObject().name(), Name(p.Kind()),
                           p.Amount(), Vankit::Core::GameLevelData::Instance().CurrentLevel()));
    });
    // Reads the port registered so far before the next line replaces it, so the wrapper passes
    // calls on to the game's port and not to itself.
    state_->tracking = std::make_unique<ReportingTracking>(Vankit::Core::LevelTracking::Registered());
    Vankit::Core::LevelTracking::SetLevelTracking(state_->tracking.get());
    Vankit::Core::AdWrapperPort::SetAdWrapper(&state_->ads);
    // Holds a plain pointer to the state, which stays valid because the destructor removes the
    // hook before the state is freed.
    state_->watch = Engine::FrameHooks::Main().AddHook(Engine::FramePhase::LateTick, "App.LevelRunReport",
                                                      [s = state_.get()] { s->Watch(); });
    // Event name, owner pointer and listener name together identify this listener, and the
    // destructor has to repeat the same three.
    Vankit::Core::EventDispatcher::Instance().AddListener("Revive", state_.get(), "App.LevelRunReport", std::function<void()>([] {
        // The callback captures nothing and asks for the level at the time of the revive; without
        // a level the line shows -1.
        const int index = Palewick::GamePlay::LevelController::IsInstanceValid()
                              ? Palewick::GamePlay::LevelController::Instance()->CheckPointIndex()
                              : -1;
        Report(fmt::format("Revive at check point {}", index));
    }));
}

LevelRunReport::~LevelRunReport() {
    Palewick::GamePlay::Pickups::CollectiblePickup::RemoveCollectedAny(state_->pickups);
    // The watch hook goes while the state still exists. The ad wrapper removes its own hook
    // afterwards, when the state is destroyed with its members.
    Engine::FrameHooks::Main().RemoveHook(state_->watch);
    Vankit::Core::EventDispatcher::Instance().RemoveListener("Revive", state_.get(), "App.LevelRunReport");
    // Cleared only if this report's wrapper is still the registered one, so a port set by someone
    // else in the meantime is left in place.
    if (Vankit::Core::AdWrapperPort::Registered() == &state_->ads) Vankit::Core::AdWrapperPort::SetAdWrapper(nullptr);
    // Same check for the tracking port, which goes back to the one found at construction, or to
    // null if there was none.
    if (Vankit::Core::LevelTracking::Registered() == state_->tracking.get())
        Vankit::Core::LevelTracking::SetLevelTracking(state_->tracking->inner());
}

}  // namespace App
