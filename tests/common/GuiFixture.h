// GuiFixture — a headless immediate-mode GUI context for one test: a 540 x 960 display, the built-in font's
// atlas made in memory, no ini file. Frame() opens a frame with one window; EndFrame() renders it.
#pragma once
#include <gtest/gtest.h>
#include <imgui.h>

class GuiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        mContext = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(540.0f, 960.0f);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    void TearDown() override { ImGui::DestroyContext(mContext); }

    void Frame()
    {
        ImGui::NewFrame();
        ImGui::Begin("test");
    }
    void EndFrame()
    {
        ImGui::End();
        ImGui::Render();
    }

    ImGuiContext* mContext = nullptr;
};
