/*
 * Suspending a routine stores the scaled time and the frame it waits for; frameCount rises at a
 * frame's end, so + 1 names the next frame.
 */
#include "platform/core/Time.h"

#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace px {

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().resumeAt = time().time + seconds;
    h.promise().resumeFrame = time().frameCount + 1;
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().resumeAt = 0;
    h.promise().resumeFrame = time().frameCount + 1;
}

}  // namespace px
