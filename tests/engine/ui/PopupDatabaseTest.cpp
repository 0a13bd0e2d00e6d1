#include "engine/ui/PopupDatabase.h"

#include <vector>
#include "common/UiFixture.h"

namespace {

// A popup layer above one view with a button, and three popups; each build is counted and gets a close button.
class PopupDatabaseTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        RectTransform* view = Canvas::CreateNode("View", Root());
        view->Stretch();
        mViewButton = MakeButton("Play", view->GetTransform(), {540, 300});
        mViewButton->AddClickListener([this] { ++mViewClicks; });
        RectTransform* layer = Canvas::CreateNode("Popups", Root());
        layer->Stretch();
        mPopups = layer->GetGameObject().AddComponent<PopupDatabase>();
        for (const char* name : {"GiveUp", "NoDiamond", "Loading"}) {
            mPopups->Register(name, [this](Popup& popup, RectTransform& content) {
                ++mBuilds;
                Button* close = MakeButton("Close", content.GetTransform(), {540, 960});
                Popup* self = &popup;
                close->AddClickListener([this, self] { mPopups->Hide(self->GetName()); });
            }, std::string(name) != "Loading");
        }
    }

    PopupDatabase* mPopups = nullptr;
    Button* mViewButton = nullptr;
    int mViewClicks = 0;
    int mBuilds = 0;
};

} // namespace

TEST_F(PopupDatabaseTest, EveryShowBuildsAFreshInstanceThatScalesAndFadesIn)
{
    Popup* first = mPopups->Show("GiveUp");
    ASSERT_NE(first, nullptr);
    first->HideOnBack = false;                // state on one instance ...
    Canvas::CreateNode("Marker", first->GetContent()->GetTransform());
    Time::SetTimeScale(0.0f);                 // a paused game still shows its popups
    Frames(3);
    EXPECT_LT(first->GetGameObject().GetComponent<CanvasGroup>()->Alpha, 1.0f);
    EXPECT_LT(first->GetContent()->GetScale().x, 1.0f);
    Frames(12);
    EXPECT_FLOAT_EQ(first->GetGameObject().GetComponent<CanvasGroup>()->Alpha, 1.0f);
    EXPECT_FLOAT_EQ(first->GetContent()->GetScale().x, 1.0f);

    EXPECT_TRUE(mPopups->Hide("GiveUp"));
    EXPECT_FALSE(mPopups->IsVisible("GiveUp"));   // at once, while it fades out
    EXPECT_FALSE(mPopups->IsAnyVisible());
    Frames(12);
    EXPECT_FALSE(mPopups->Hide("GiveUp"));
    EXPECT_EQ(mScene->Find("Popup GiveUp", true), nullptr);   // gone after its fade

    Popup* second = mPopups->Show("GiveUp");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->HideOnBack);          // ... does not carry over to the next showing
    EXPECT_EQ(second->GetContent()->GetTransform().Find("Marker"), nullptr);
    EXPECT_EQ(mBuilds, 2);
    Time::SetTimeScale(1.0f);
}

TEST_F(PopupDatabaseTest, PopupsStackInShowOrderAndTheBackKeyHidesTheLastWhenItAllows)
{
    mPopups->Show("GiveUp");
    mPopups->Show("Loading");                 // does not hide on back
    std::vector<std::string> order;
    for (const Popup* p : mPopups->GetShown()) order.push_back(p->GetName());
    EXPECT_EQ(order, (std::vector<std::string>{"GiveUp", "Loading"}));
    EXPECT_EQ(mPopups->GetLastShown()->GetName(), "Loading");
    EXPECT_FALSE(mPopups->HideLastOnBack());
    EXPECT_TRUE(mPopups->IsVisible("Loading"));

    mPopups->Show("NoDiamond");
    EXPECT_TRUE(mPopups->HideLastOnBack());
    EXPECT_EQ(mPopups->GetLastShown()->GetName(), "Loading");
    mPopups->Hide("Loading");
    EXPECT_EQ(mPopups->GetLastShown()->GetName(), "GiveUp");

    // Showing a name already shown replaces it on top.
    mPopups->Show("Loading");
    mPopups->Show("GiveUp");
    order.clear();
    for (const Popup* p : mPopups->GetShown()) order.push_back(p->GetName());
    EXPECT_EQ(order, (std::vector<std::string>{"Loading", "GiveUp"}));
    EXPECT_EQ(mPopups->Show("Nope"), nullptr);
}

TEST_F(PopupDatabaseTest, APopupTakesThePressesMeantForTheViewBelowUntilItIsHidden)
{
    mPopups->Show("NoDiamond");
    Frames(15);
    Tap({540, 300});                          // the view's button, under the dim backdrop
    EXPECT_EQ(mViewClicks, 0);
    EXPECT_TRUE(EventSystem::IsPointerOverUi());
    Tap({540, 960});                          // the popup's close button
    EXPECT_FALSE(mPopups->IsAnyVisible());
    Tap({540, 300});                          // while it fades out, presses already reach the view
    EXPECT_EQ(mViewClicks, 1);
}
