/*
 * Marks each transfer the worker hands back as delivered, which opens its request's results.
 */
#include "engine/web/Web.h"
#include "engine/web/WebWorker.h"

void Web::Poll()
{
    for (auto& transfer : WebWorker::Instance().TakeFinished()) transfer->delivered = true;
}

void Web::Shutdown() { WebWorker::Instance().Stop(); }

size_t Web::GetPendingCount() { return WebWorker::Instance().GetPendingCount(); }
