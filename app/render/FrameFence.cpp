#include "app/render/FrameFence.h"

#include <epoxy/gl.h>
#include "engine/Log.h"

void FrameFence::EndFrame()
{
    mPrevious = mCurrent;
    mCurrent = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The wait flushes, so this frame starts drawing while the game builds the next one.
    Wait(mPrevious);
}

void FrameFence::Wait(void*& fence)
{
    if (!fence) return;
    GLsync sync = static_cast<GLsync>(fence);
    const GLenum result = glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, WAIT_LIMIT_NS);
    if ((result == GL_TIMEOUT_EXPIRED || result == GL_WAIT_FAILED) && !mWarned) {
        Log::Warning("FrameFence: the GPU did not finish a frame within a second; not waiting for it");
        mWarned = true;
    }
    glDeleteSync(sync);
    fence = nullptr;
}
