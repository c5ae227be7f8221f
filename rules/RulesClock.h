#pragma once
#include <cstdint>

// Millisecond tick count; wraps like a 32-bit counter, so compare by difference.
uint32_t TickCountMs();

// Start tick 0 means "not started": both outs 0, returns 0. Otherwise seconds
// since the start (0 when above the limit) and whole minutes of them; returns 1.
int ElapsedSeconds(uint32_t startTick, int* seconds, int* minutes, int limit);
// The same against a given current tick.
int ElapsedSecondsAt(uint32_t startTick, uint32_t nowTick, int* seconds, int* minutes, int limit);
