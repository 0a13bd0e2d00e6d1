/*
 * Keeps the attribution SDK's start state and hands its events to the shared AnalyticsPipe. Start
 * must come before SendEvent, which otherwise throws before anything is queued. The started flag
 * is atomic and read without a lock, while the mutex guards just the two strings.
 */
#include "platform/analytics/AttributionSdk.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include "engine/Log.h"
#include "platform/analytics/AnalyticsPipe.h"

namespace {

std::atomic<bool> sStarted{false};
std::mutex sMutex;
std::string sDevKey;
std::string sAppId;

} // namespace

void AttributionSdk::SetDevKey(std::string_view key)
{
    std::lock_guard lock(sMutex);
    sDevKey = key;
}

void AttributionSdk::SetAppId(std::string_view appId)
{
    std::lock_guard lock(sMutex);
    sAppId = appId;
}

void AttributionSdk::Start(std::string_view /*devKey*/) { sStarted = true; }

bool AttributionSdk::IsStarted() { return sStarted; }

void AttributionSdk::GetConversionData(std::string_view objectName)
{
    Log::Info("AttributionSdk: conversion data would be reported to ", objectName, "; a desktop install has none");
}

void AttributionSdk::ReportLaunch() {}

void AttributionSdk::SendEvent(std::string_view name, const TextParams& parameters)
{
    if (!sStarted) throw std::logic_error("the attribution SDK is not started");
    // The last argument keeps these events out of the collector's outbox, so they go to the local
    // file alone.
    AnalyticsPipe::Shared().Submit(DESTINATION, name, parameters, false);
}

void AttributionSdk::ResetForTest()
{
    // Clears the flag first, so SendEvent throws again until the next Start.
    sStarted = false;
    std::lock_guard lock(sMutex);
    sDevKey.clear();
    sAppId.clear();
}
