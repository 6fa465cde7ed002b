// Programming errors, kept apart from the user's mistakes: ENTIVA_ASSERT logs a broken assumption
// with its place and lets the caller go on with its fallback; it never reaches the user as if they
// had done something wrong. Ordinary failures are results (Result.h) or EntivaError.
#pragma once

void EntivaAssertFailed(const char* condition, const char* file, int line);

// Evaluates to the condition, so that a caller can fall back: if (!ENTIVA_ASSERT(p)) return;
#define ENTIVA_ASSERT(cond) ((cond) ? true : (EntivaAssertFailed(#cond, __FILE__, __LINE__), false))
