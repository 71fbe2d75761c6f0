/*
 * Checks how a tour turns its steps into those to play on a desktop or elsewhere, how a text picks
 * its language, and how one owner at a time holds the keys. The tests work on plain values and
 * need no window.
 */
#include "features/tutorial/models/tutorial_key_owner.h"
#include "features/tutorial/models/tutorial_tour.h"

#include <gtest/gtest.h>

namespace {
TutorialStep step(const QString& name)
{
    return {.title = {name, name + QStringLiteral(" en")},
            .body = {QStringLiteral("corps"), QStringLiteral("body")}};
}
} // namespace

TEST(TutorialTour, DesktopStepsApplyTheDeskOverridesAndDropMobileSteps)
{
    TutorialStep shared = step(QStringLiteral("a"));
    shared.target = QStringLiteral("tuto-list-month");
    // The step carries both a shared and a desktop target, so the result shows which one was
    // taken.
    shared.deskTarget = QStringLiteral("tuto-desk-nav-ops");
    shared.deskTitle = L{QStringLiteral("Bureau"), QStringLiteral("Desk")};
    shared.deskCircle = true;
    shared.padding = 3;
    shared.radius = 12;
    TutorialStep mobile = step(QStringLiteral("b"));
    mobile.mobileOnly = true;
    TutorialStep desk = step(QStringLiteral("c"));
    desk.desktopOnly = true;
    const TutorialTour tour{QStringLiteral("home"), {shared, mobile, desk}};

    // Three steps go in and two come out: "a" with its desktop values, then "c"; the mobile step
    // "b" is dropped.
    const QList<TutorialStep> onDesktop = tour.stepsFor(true);
    ASSERT_EQ(onDesktop.size(), 2);
    EXPECT_EQ(onDesktop[0].title.fr, QStringLiteral("Bureau"));
    EXPECT_EQ(onDesktop[0].body, shared.body);
    EXPECT_EQ(onDesktop[0].target, QStringLiteral("tuto-desk-nav-ops"));
    EXPECT_TRUE(onDesktop[0].circle);
    EXPECT_EQ(onDesktop[0].padding, 3);
    EXPECT_EQ(onDesktop[0].radius, 12);
    // Once applied, the desktop title is cleared, as is the desktopOnly mark of the next step.
    EXPECT_FALSE(onDesktop[0].deskTitle.has_value());
    EXPECT_FALSE(onDesktop[1].desktopOnly);

    const QList<TutorialStep> elsewhere = tour.stepsFor(false);
    ASSERT_EQ(elsewhere.size(), 2);
    // Off the desktop the step keeps its desktop fields untouched, and "c" is the one dropped.
    EXPECT_EQ(elsewhere[0], shared);
    EXPECT_EQ(elsewhere[1], mobile);
}

TEST(TutorialTour, ADesktopListPlaysUnchangedAndMobileOnlyToursAreEmptyOnDesktop)
{
    TutorialStep mobile = step(QStringLiteral("m"));
    mobile.mobileOnly = true;
    TutorialStep deskOnly = step(QStringLiteral("d"));
    deskOnly.desktopOnly = true;
    deskOnly.deskTitle = L{QStringLiteral("x"), QStringLiteral("x")};
    const TutorialTour withList{QStringLiteral("t"), {mobile}, QList<TutorialStep>{deskOnly, mobile}};
    // A separate desktop list is taken as it stands: even its mobileOnly step stays, and deskTitle
    // is not applied.
    EXPECT_EQ(withList.stepsFor(true), (QList<TutorialStep>{deskOnly, mobile}));

    const TutorialTour mobileOnly{QStringLiteral("t"), {mobile, mobile}};
    EXPECT_TRUE(mobileOnly.stepsFor(true).isEmpty());
}

TEST(L, EnglishOnlyForExactlyEn)
{
    const L text{QStringLiteral("Bonjour"), QStringLiteral("Hello")};
    EXPECT_EQ(text.of(QStringLiteral("en")), QStringLiteral("Hello"));
    // The match is exact, so "EN" and "en-US" also fall back to French.
    for (const char* code : {"fr", "EN", "en-US", "", "de"})
        EXPECT_EQ(text.of(QString::fromLatin1(code)), QStringLiteral("Bonjour")) << code;
}

TEST(TutorialKeyOwner, OnlyTheOwnerKeepsTheKeysUntilItReleasesThem)
{
    // Owners are told apart by address alone, so two ints are enough.
    TutorialKeyOwner owner;
    int first = 0;
    int second = 0;
    EXPECT_TRUE(owner.claim(&first));
    EXPECT_TRUE(owner.claim(&first));
    EXPECT_FALSE(owner.claim(&second));
    // A release by someone who does not hold the keys changes nothing.
    owner.release(&second);
    EXPECT_EQ(owner.owner(), &first);
    owner.release(&first);
    EXPECT_TRUE(owner.claim(&second));
}
