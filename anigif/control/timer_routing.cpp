#include "anigif/control/timer_routing.h"

#include "anigif/control/uc_ani_gif.h"

#include <unordered_map>

namespace anigif {
namespace {

struct Route {
    ucAniGIF* owner;
    TimerHandler handler;
    bool guarded;
};

// Every control lives on the user-interface thread, and so do its timers.
std::unordered_map<TimerKey, Route>& routes()
{
    static std::unordered_map<TimerKey, Route> table;
    return table;
}

std::int32_t dispatch(WindowHandle window, std::uint32_t message, TimerKey key, std::uint32_t time)
{
    const auto it = routes().find(key);
    if (it == routes().end())
        return 0;
    // Copied: the handler may release the route or re-target it.
    const Route route = it->second;
    if (route.guarded && !route.owner->runsInUserMode())
        return 0;
    if (route.handler == TimerHandler::AnimationTick)
        return route.owner->AnimationTick(window, message, key, time);
    return route.owner->DeferredDecodeTick(window, message, key, time);
}

} // namespace

namespace TimerRouting {

TimerProc route(TimerKey key, ucAniGIF& owner, TimerHandler handler, bool guarded)
{
    routes().insert_or_assign(key, Route{&owner, handler, guarded});
    return &dispatch;
}

void release(TimerKey key) noexcept
{
    routes().erase(key);
}

bool hasRoute(TimerKey key) noexcept
{
    return routes().contains(key);
}

} // namespace TimerRouting
} // namespace anigif
