#pragma once
// Carries a host timer's call to the control it belongs to. Hosts call plain
// functions; the timer's key names the control, and its route names the
// handler armed last (AnimationTick or DeferredDecodeTick). A control drops
// its route when it releases its GIF, so a call that comes later finds none
// and is skipped.

#include <anigif/control_host.h>

#include <cstdint>

namespace anigif {

class ucAniGIF;

// The handlers by their ordinals.
enum class TimerHandler : std::int32_t { AnimationTick = 1, DeferredDecodeTick = 2 };

namespace TimerRouting {

// Points the route of key at owner's handler; returns the function to arm the
// timers with. guarded: the call is skipped unless the owner's host is in
// user mode at that moment.
TimerProc route(TimerKey key, ucAniGIF& owner, TimerHandler handler, bool guarded);
void release(TimerKey key) noexcept;
bool hasRoute(TimerKey key) noexcept;

} // namespace TimerRouting
} // namespace anigif
