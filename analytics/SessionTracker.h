#pragma once
// Counts app sessions per local calendar day, remembers the first-open day and reports the
// session start once the analytics platform is prepared. One live copy.
#include "core/base/Singleton.h"
#include "engine/serial/FieldTable.h"

namespace Vankit::Analytics {

class SessionTracker : public Core::SingletonComponent<SessionTracker> {
public:
    static constexpr const char* kTypeName = "SessionTracker";
    static constexpr const char* LastSessionDateKey = "LastSessionDate";
    static constexpr const char* SessionCountKey = "SessionCount";
    static constexpr const char* FirstOpenDateKey = "FirstOpenDateKey";

    // Sessions counted in this process.
    static inline int TrackedThisProcess = 0;

    void OnStart() override;
    // The session routine: date keys, count, InitSession, user_behaviour.
    static void TrackSession();
    static void DeclareFields(Engine::Serial::TableBuilder<SessionTracker>&) {}
};

}  // namespace Vankit::Analytics
