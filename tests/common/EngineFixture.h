// EngineFixture — a clean engine for each test: no scenes, no routines, time at zero.
#pragma once
#include <gtest/gtest.h>
#include "engine/Engine.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    static void Clean()
    {
        Routines::Clear();
        SceneManager::UnloadAll();
        Time::Reset();
    }

    FrameDriver mDriver;
};
