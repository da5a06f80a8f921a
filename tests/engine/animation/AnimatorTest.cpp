/*
 * Drives an Animator on objects in a small World and checks what it remembers, since nothing is
 * drawn here. Setter calls go into a call log and update held values, while World::Step is what
 * consumes a set trigger. An Animator with nothing declared takes any name; once parameters and
 * states are added, calls that do not match are warned about and dropped. Bone lookups and the
 * limit on the log are tested apart from these.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl::test {
namespace {

using Log = std::vector<std::string>;

TEST(Animator, RecordsEveryCallInOrderAndHoldsTheValues) {
    World world;
    auto* anim = world.CreateGameObject("player")->AddComponent<Animator>();
    anim->SetBool("run", true);
    anim->SetFloat("Speed", 2.5f);
    anim->SetInteger("Skin", 3);
    anim->SetTrigger("Reload");
    anim->Play("BombDiffuse");
    anim->SetBool("run", false);
    anim->ResetTrigger("Reload");

    // The log keeps both writes to "run", while the getter below sees only the last one.
    EXPECT_EQ(anim->CallLog(), (Log{"SetBool run=true", "SetFloat Speed=2.5", "SetInteger Skin=3", "SetTrigger Reload",
                                    "Play BombDiffuse", "SetBool run=false", "ResetTrigger Reload"}));
    EXPECT_FALSE(anim->GetBool("run"));
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 2.5f);
    EXPECT_EQ(anim->GetInteger("Skin"), 3);
    EXPECT_EQ(anim->currentState(), "BombDiffuse");
    // The list of fired triggers is a history: ResetTrigger clears the pending trigger but does
    // not take Reload out of it.
    EXPECT_EQ(anim->FiredTriggers(), Log{"Reload"});
    // Never set: false and zero, not an error.
    EXPECT_FALSE(anim->GetBool("sprint"));
    EXPECT_EQ(anim->GetFloat("nothing"), 0.f);
}

TEST(Animator, ATriggerStaysSetUntilTheControllerEvaluatesThenIsConsumed) {
    World world;
    auto* anim = world.CreateGameObject("enemy")->AddComponent<Animator>();
    world.Step();
    anim->SetTrigger("Shoot");
    EXPECT_TRUE(anim->IsTriggerSet("Shoot"));
    // This step is the evaluation that consumes the trigger; until then it reads as set.
    world.Step();
    EXPECT_FALSE(anim->IsTriggerSet("Shoot"));

    // A disabled controller does not evaluate, so the trigger waits.
    anim->enabled(false);
    anim->SetTrigger("Die");
    world.Step();
    EXPECT_TRUE(anim->IsTriggerSet("Die"));
    // Die is listed though it was never consumed, so a trigger counts as fired when it is set, not
    // when it is evaluated.
    EXPECT_EQ(anim->FiredTriggers(), (Log{"Shoot", "Die"}));
}

TEST(Animator, ADeclaredControllerRejectsUnknownNamesAndWrongTypes) {
    World world;
    auto* anim = world.CreateGameObject("enemy")->AddComponent<Animator>();
    anim->AddParameter("isDead", AnimatorParameterType::Bool);
    anim->AddParameter("Dead", AnimatorParameterType::Trigger);
    anim->AddState("Idle");

    // Must be in place before the bad calls, as it counts their warnings. Names are
    // case-sensitive, so "isdead" does not match "isDead".
    LogCapture log;
    anim->SetBool("isdead", true);   // typo
    anim->SetFloat("isDead", 1.f);   // wrong type
    anim->SetTrigger("isDead");      // wrong type
    anim->Play("Walk");              // no such state
    anim->SetFloat("Dead", NAN);     // not a number
    anim->SetTrigger("Dead");
    anim->Play("Idle");

    EXPECT_EQ(log.Count(LogLevel::Warning), 5u);
    EXPECT_TRUE(log.Contains("parameter 'isdead' does not exist"));
    EXPECT_TRUE(log.Contains("'isDead' is a bool, not a float"));
    EXPECT_TRUE(log.Contains("state 'Walk' could not be found"));
    // The five rejected calls leave no trace in the log, only the two valid ones do, and isDead
    // keeps its initial false.
    EXPECT_EQ(anim->CallLog(), (Log{"SetTrigger Dead", "Play Idle"}));
    EXPECT_FALSE(anim->GetBool("isDead"));
}

TEST(Animator, BonesAreBoundByEnumOrNameAndReadMissingOnceGone) {
    World world;
    GameObject* body = world.CreateGameObject("player");
    GameObject* spine = world.CreateGameObject("mixamorig:Spine", &body->transform());
    GameObject* head = world.CreateGameObject("mixamorig:Head", &spine->transform());
    auto* anim = body->AddComponent<Animator>();
    EXPECT_FALSE(anim->isHuman());

    anim->BindBone(HumanBodyBones::Spine, &spine->transform());
    // The name is that of the humanoid bone, not of the object, which is called "mixamorig:Head".
    // An unknown bone name gives false and a warning, and binds nothing.
    EXPECT_TRUE(anim->BindBone("Head", &head->transform()));
    LogCapture log;
    EXPECT_FALSE(anim->BindBone("Tail", &head->transform()));
    EXPECT_TRUE(log.Contains("'Tail' is not a humanoid bone"));

    EXPECT_TRUE(anim->isHuman());
    EXPECT_EQ(anim->GetBoneTransform(HumanBodyBones::Spine), &spine->transform());
    EXPECT_EQ(anim->GetBoneTransform(HumanBodyBones::Head), &head->transform());
    EXPECT_EQ(anim->GetBoneTransform(HumanBodyBones::LeftHand), nullptr);

    Destroy(head);
    // The step lets the destruction take effect. The binding must then read as null, so that
    // callers never get a pointer to a transform that is gone.
    world.Step();
    EXPECT_EQ(anim->GetBoneTransform(HumanBodyBones::Head), nullptr);
}

}  // namespace
}  // namespace fl::test

namespace fl {
namespace {

TEST(AnimatorRecord, ALongRunKeepsOnlyTheMostRecentCalls) {
    World world;
    auto* animator = world.CreateGameObject("walker")->AddComponent<Animator>();
    // Writes three times as many calls as the log may hold, each with its own value, so the last
    // entry shows which end was dropped. With a limit of 100, the values would run from 0 to 299
    // and the newest entry must be 299.
    for (size_t i = 0; i < Animator::kMaxRecordedCalls * 3; ++i) animator->SetFloat("Speed", static_cast<float>(i));
    ASSERT_LE(animator->calls().size(), Animator::kMaxRecordedCalls);
    EXPECT_EQ(animator->calls().back().value, static_cast<float>(Animator::kMaxRecordedCalls * 3 - 1));
    // The current value is right however much of the log has been discarded.
    EXPECT_EQ(animator->GetFloat("Speed"), static_cast<float>(Animator::kMaxRecordedCalls * 3 - 1));
}

}  // namespace
}  // namespace fl
