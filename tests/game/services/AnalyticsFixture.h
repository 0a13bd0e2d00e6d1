// AnalyticsFixture — a clean engine with the analytics destinations writing to a fresh folder, the cloud analytics
// ready, the attribution SDK not started; reads back what each destination wrote.
#pragma once
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "common/EngineFixture.h"
#include "common/TempDir.h"
#include "game/config/CloudServicesManager.h"
#include "game/services/AnalyticService.h"
#include "platform/analytics/AnalyticsPipe.h"
#include "platform/analytics/AttributionSdk.h"
#include "platform/analytics/CloudAnalytics.h"
#include "platform/analytics/JsonLinesFile.h"

class AnalyticsFixture : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        SceneManager::LoadScene("Analytics");
        AnalyticsPipeOptions options;
        options.folder = mDir.Path();
        ASSERT_TRUE(AnalyticsPipe::Shared().Start(options));
        AttributionSdk::ResetForTest();
        CloudAnalytics::SetAnalyticsCollectionEnabled(true);
        CloudServicesManager::Instance()->isAnalyticInitSuccess = true;
    }
    void TearDown() override
    {
        AnalyticsPipe::Shared().Stop();
        CloudAnalytics::SetAnalyticsCollectionEnabled(false);
        AttributionSdk::ResetForTest();
        EngineFixture::TearDown();
    }

    // Every line `destination` wrote so far, parsed.
    std::vector<nlohmann::ordered_json> Lines(const std::string& destination) const
    {
        AnalyticsPipe::Shared().WaitWritten();
        std::vector<nlohmann::ordered_json> lines;
        for (const std::string& line : JsonLinesFile::ReadLines(mDir.File(destination + ".jsonl")))
            lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
    // The event names `destination` got, user properties left out.
    std::vector<std::string> Names(const std::string& destination) const
    {
        std::vector<std::string> names;
        for (const auto& line : Lines(destination))
            if (line["name"] != CloudAnalytics::USER_PROPERTY_EVENT) names.push_back(line["name"]);
        return names;
    }
    // The user properties the cloud got, in order: "name=value".
    std::vector<std::string> Properties() const
    {
        std::vector<std::string> properties;
        for (const auto& line : Lines("cloud"))
            if (line["name"] == CloudAnalytics::USER_PROPERTY_EVENT)
                properties.push_back(line["parameters"]["name"].get<std::string>() + "=" +
                                     line["parameters"]["value"].get<std::string>());
        return properties;
    }

    TempDir mDir;
};
