// The walking, zones, drag look and camera half of the player controller; the fire control,
// weapons and reload are in ThirdPersonShooting.cpp.
#include "game/player/ThirdPersonController.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WorldStatic.h"
#include "engine/input/InputSystem.h"
#include "engine/kits/MultiAimConstraint.h"
#include "engine/kits/TwoBoneIKConstraint.h"
#include "engine/kits/TweenAnimation.h"
#include "engine/kits/VirtualCamera.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/mission/level/MissionDirector.h"
#include "game/player/BulletPool.h"
#include "game/player/CoverHandler.h"
#include "game/player/Pistol.h"
#include "game/player/Sniper.h"

namespace fl {

namespace {

// Can be null, so callers test the result before using it.
MissionDirector* Director() { return MissionDirector::Instance.get(); }

// Euler angles come back in [0, 360); the drag look clamps against limits around 0, so a
// pitch of 350 must read -10 (otherwise a start 10 degrees up snaps to the lower limit).
float NormalizeAngle(float degrees) {
    // Repeat wraps the angle into [0, 360) first, so -30 becomes 330 and then -30 again, while 180
    // stays 180.
    float a = Mathf::Repeat(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    return a;
}

// The aim constraints are optional, so a null one is skipped.
void SetWeight(MultiAimConstraint* c, float w) {
    if (c) c->weight(w);
}

}  // namespace

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// BulletPool, which the header only forward-declares.
ThirdPersonController::ThirdPersonController() = default;

// The tag type tells this event apart from other per-World events of the same type.
Event<>& ThirdPersonController::PlayerShot() { return PerWorld<struct PlayerShotTag, Event<>>(); }
ThirdPersonController::~ThirdPersonController() = default;

// Looks the components up once. Without a hands object fpsHandsAnim stays null, which the shooting
// code checks before playing anything on it.
void ThirdPersonController::Awake() {
    animator = GetComponent<Animator>();
    audioSource = GetComponent<AudioSource>();
    rb = GetComponent<Rigidbody>();
    if (GameObject* hands = fpsHandsWithGun.get()) fpsHandsAnim = hands->GetComponent<TweenAnimation>();
}

// HideAllWeapons still leaves the stored weapon of the current type showing, so enabling the
// character does not leave it empty-handed when its list has one.
void ThirdPersonController::OnEnable() {
    StartRoutine(IShowHideHelpImage(false, 0));
    HideAllWeapons();
}

void ThirdPersonController::Start() {
    dragSpeed = dragSensitivitySpeed;
    bulletPool_ = std::make_unique<BulletPool>(bulletTemplate);
}

void ThirdPersonController::Update() {
    // A finger lifted while the drag look was off (walking, controls hidden) is never seen
    // ending; with no finger on the screen there is no drag, so the next press is not lost.
    if (isTouching && Input::touchCount() == 0) isTouching = false;
    // Without control the drag, the zoom and the aim ray all stand still; only the touch check
    // above goes on.
    if (!canControl) return;
    // ToggleAimOn sets both flags. Starting a walk clears IsInCover, which switches the drag look
    // off until the next cover or press.
    if (allowDrag && IsInCover) HandleTouchDrag();

    if (VirtualCamera* cam = virtualCamera.get()) {
        const float fov = cam->lens.fieldOfView;
        // Closes a share of the remaining gap each frame: at speed 5 and 0.02 s that is a tenth,
        // so 60 on its way to 40 becomes 58. Clamp01 stops a long frame from overshooting the
        // target.
        cam->lens.fieldOfView = fov + (targetFOV - fov) * Mathf::Clamp01(Time::deltaTime() * fovTransitionSpeed);
    }

    if (Transform* origin = shootOrigin.get()) {
        RaycastHit hit;
        // The mask names the layers to leave out, so it is inverted for the cast. After a miss the
        // aim target stays where the last hit put it.
        if (Physics::Raycast(origin->position(), origin->forward(), hit, 1000.0f,
                             LayerMask::EverythingExcept(layermaskForShooting))) {
            GameObject* hitObject = hit.gameObject();
            IsGotEnemy = hitObject && (hitObject->CompareTag("Enemy") || hitObject->CompareTag("Destructable"));
            if (Transform* t = aimTarget.get()) t->position(hit.point);
        }
    }

    // Set after the drag has run, so a change of IsAiming reaches the drag speed one frame later.
    dragSpeed = IsAiming ? aimDragSensitivitySpeed : dragSensitivitySpeed;
}

// Turns the first finger's movement into yaw and pitch; other fingers are ignored. The start
// position moves along with the finger, so each delta covers one frame only and a resting finger
// adds no angle.
void ThirdPersonController::HandleTouchDrag() {
    if (Input::touchCount() <= 0) return;
    const Touch touch = Input::GetTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began:
            touchStartPosition = touch.position;
            isTouching = true;
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            // Without a Began seen here there is no valid start position to measure from.
            if (!isTouching) break;
            const float dt = Time::deltaTime();
            touchCurrentPosition = touch.position;
            dragDelta = touchCurrentPosition - touchStartPosition;
            // At speed 4 a delta of 10 over 0.02 s adds 0.8 degrees. The stored angle itself is
            // clamped, so pulling past a limit builds up no excess that would have to be dragged
            // back.
            currentHorizontalAngle = Mathf::Clamp(currentHorizontalAngle + dragSpeed * dragDelta.x * dt,
                                                  minHorizontalAngle, maxHorizontalAngle);
            // A finger moving up lowers the pitch, so the view turns up.
            currentVerticalAngle = Mathf::Clamp(currentVerticalAngle - dragDelta.y * dragSpeed * dt,
                                                minVerticalAngle, maxVerticalAngle);
            if (GameObject* target = cameraTarget.get()) {
                const Quaternion goal = Quaternion::Euler(currentVerticalAngle, currentHorizontalAngle, 0);
                Transform& t = target->transform();
                // A 0.02 s frame covers a fifth of the way to the goal, so the view trails the
                // finger. This runs for a stationary finger too, which lets the view catch up.
                t.localRotation(Quaternion::Lerp(t.localRotation(), goal, dt * 10.0f));
            }
            touchStartPosition = touchCurrentPosition;
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            // This matters beyond the drag: OnPointerDown refuses a press while isTouching is set.
            isTouching = false;
            break;
    }
}

// ---- camera settings from the director ----

void ThirdPersonController::SetLookAt(const Vector3& newLookAt) {
    if (GameObject* t = lookAtTarget.get()) t->transform().localPosition(newLookAt);
}

// Turns the camera target at once and stores the same rotation as the starting angles, so the next
// drag continues from this view instead of easing back to the previous one.
void ThirdPersonController::SetFollowRotation(const Quaternion& newFollowRotation) {
    if (GameObject* t = cameraTarget.get()) t->transform().localRotation(newFollowRotation);
    const Vector3 euler = newFollowRotation.eulerAngles();
    startingVerticalAngle = NormalizeAngle(euler.x);
    startingHorizontalAngle = NormalizeAngle(euler.y);
    ResetDragLook();
}

void ThirdPersonController::EnableCameraSettings() { ResetDragLook(); }

// Resets the numbers only and does not rotate the camera target. After EnableCameraSettings alone,
// the view starts towards these angles when the next drag eases it there.
void ThirdPersonController::ResetDragLook() {
    currentHorizontalAngle = startingHorizontalAngle;
    currentVerticalAngle = startingVerticalAngle;
    dragDelta = Vector2(startingHorizontalAngle, startingVerticalAngle);
    touchStartPosition = Vector2();
    touchCurrentPosition = Vector2();
}

void ThirdPersonController::SetShoulderOffset(const Vector3& newShoulderOffset) {
    if (VirtualCamera* cam = virtualCamera.get()) cam->thirdPersonFollow.shoulderOffset = newShoulderOffset;
}

// New limits apply from the next drag step; the current angle is not clamped here. The same holds
// for SetHorizontalData.
void ThirdPersonController::SetVerticalData(float minY, float maxY) {
    minVerticalAngle = minY;
    maxVerticalAngle = maxY;
}

void ThirdPersonController::SetHorizontalData(float minX, float maxX) {
    minHorizontalAngle = minX;
    maxHorizontalAngle = maxX;
}

// One slider drives both speeds, so after a change the look turns equally fast with and without
// aiming. Update copies the value into dragSpeed.
void ThirdPersonController::OnSliderValueChange(float aimSpeed) {
    dragSensitivitySpeed = aimSpeed;
    aimDragSensitivitySpeed = aimSpeed;
}

// ---- walking ----

void ThirdPersonController::ResetBodyForMovement() {
    // Undoes what a stop in cover did: root motion off, body kinematic and later frozen. Height
    // and rotation stay locked, so physics cannot lift or tip the walking character.
    if (Animator* a = animator.get()) a->applyRootMotion = true;
    if (Rigidbody* body = rb.get()) {
        body->isKinematic(false);
        body->constraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    }
}

// Runs at once in a bomb zone, but one second after entering a cover or help zone, when the
// half-second slide is over.
void ThirdPersonController::FreezeBody() {
    if (Rigidbody* body = rb.get()) body->constraints(RigidbodyConstraints::FreezeAll);
}

// Starts a walk in a fixed order: free the body, enable the agent, request the path, switch the
// animation, then start the poll that watches for the arrival.
void ThirdPersonController::SetDestination(Transform& _destination, bool walkByDefault) {
    ResetBodyForMovement();
    // Kept beyond the walk, because entering a cover or help zone slides the character to exactly
    // this pose.
    tempPosition = _destination.position();
    tempRotation = _destination.rotation();
    NavMeshAgent* nav = agent.get();
    if (nav) {
        // Each arrival disables the agent, and a disabled agent accepts no path.
        if (!nav->enabled()) nav->enabled(true);
        nav->speed(velocity);
    }
    IsInCover = false;
    IsMoving = true;
    if (nav) {
        // The agent is held while the old path is dropped and the new one requested, and released
        // below.
        nav->isStopped(true);
        nav->ResetPath();
        if (!nav->SetDestination(tempPosition))
            Log::Warning("the walk has no path to its destination \"" + _destination.gameObject().name + "\"", this);
    }
    // Has to be false before the poll starts, or IStartMovement would end on its first pass.
    destinationReached = false;
    if (nav) nav->isStopped(false);
    if (Animator* a = animator.get()) {
        a->SetBool("run", true);
        a->SetBool("sprint", !walkByDefault);
        // Animator bools hold until cleared, so the pose of the last cover is dropped here.
        for (const char* pose : {"Cover", "coverright", "coverleft", "covertallright", "covertallleft", "crouch"})
            a->SetBool(pose, false);
    }
    // One poll per walk: a walk started while another is under way replaces its poll.
    StopRoutine(movement_);
    movement_ = StartRoutine(IStartMovement());
}

// Checks for the arrival every 0.1 s and holds the aim constraints at 0 on the way;
// HandleDestinationReached gives them back. The pass after the arrival sees destinationReached and
// ends the routine.
Routine ThirdPersonController::IStartMovement() {
    while (true) {
        NavMeshAgent* nav = agent.get();
        // The bomb zone disables the agent in the middle of a walk; the poll then ends here
        // without reporting an arrival.
        if (!nav || !nav->isActiveAndEnabled() || destinationReached) {
            if (nav && nav->isActiveAndEnabled()) nav->isStopped(true);
            co_return;
        }
        IsMoving = true;
        SetWeight(bodyAimIk.get(), 0);
        SetWeight(aimIk.get(), 0);
        // The remaining distance means nothing until the path is computed, so a pending path is
        // not taken for an arrival.
        if (!nav->pathPending() && nav->remainingDistance() <= nav->stoppingDistance()) HandleDestinationReached();
        co_await WaitForSeconds{0.1f};
    }
}

// Restores the aim constraints, switches the agent and the run animation off and tells the
// director last, when the character's own state is already settled.
void ThirdPersonController::HandleDestinationReached() {
    SetWeight(bodyAimIk.get(), 0.8f);
    SetWeight(aimIk.get(), 1.0f);
    destinationReached = true;
    if (NavMeshAgent* nav = agent.get(); nav && nav->isActiveAndEnabled()) {
        // The path is dropped while the agent is still active; SetDestination enables it again for
        // the next walk.
        nav->isStopped(true);
        nav->ResetPath();
        nav->enabled(false);
    }
    if (Animator* a = animator.get()) {
        a->SetBool("sprint", false);
        a->SetBool("run", false);
    }
    IsMoving = false;
    if (MissionDirector* gm = Director()) {
        gm->UpdateWayPointIndex();
        gm->SetPlayerCameraTarget();
    }
}

// ---- zones ----

void ThirdPersonController::OnTriggerEnter(Collider& other) {
    // The zone kinds are tested one after another without else, so a cover-layer zone that also
    // carries a tag runs both branches. Each branch disables its trigger first, so a zone does not
    // fire a second time while it stays disabled.
    GameObject& zone = other.gameObject();
    Animator* a = animator.get();
    // With the body kinematic and root motion off, neither forces nor the clip's own movement
    // disturb the slide that follows.
    auto stopRunning = [&] {
        if (Rigidbody* body = rb.get()) body->isKinematic(true);
        if (a) {
            a->applyRootMotion = false;
            a->SetBool("sprint", false);
            a->SetBool("run", false);
        }
    };

    if (LayerMask(coverLayer).Contains(zone.layer)) {
        other.enabled(false);
        stopRunning();
        // A zone without a handler leaves coveringAnim as it was, and an empty name sets no pose.
        if (auto* handler = zone.GetComponent<CoverHandler>()) coveringAnim = CoverAnimParameter(handler->coverType);
        if (a && !coveringAnim.empty()) a->SetBool(coveringAnim, true);
        IsInCover = true;
        StartCoverSlide();
        Invoke("FreezeBody", [this] { FreezeBody(); }, 1.0f);
        MissionDirector* gm = Director();
        if (gm && gm->AskingForHelp()) StartRoutine(IShowHideHelpImage(true, 0.5f));
        if (gm) gm->PlayVoiceOver(playerWeaponType);
    }
    if (zone.CompareTag("MoveToNext")) {
        other.enabled(false);
        IsInCover = false;
        StartRoutine(MoveToNextPoint());
    }
    if (zone.CompareTag("Help")) {
        other.enabled(false);
        stopRunning();
        if (a) a->SetBool("coverleft", true);
        IsInCover = true;
        StartCoverSlide();
        StartRoutine(IStartHelp());
        Invoke("FreezeBody", [this] { FreezeBody(); }, 1.0f);
        MissionDirector* gm = Director();
        // The two half-second waits of IStartHelp are over by the time this image appears.
        if (gm && gm->AskingForHelp()) StartRoutine(IShowHideHelpImage(true, 2.0f));
        if (gm) gm->PlayVoiceOver(playerWeaponType);
    }
    if (zone.CompareTag("LongPath")) {
        other.enabled(false);
        if (MissionDirector* gm = Director()) {
            // The index is advanced before the destination is requested, without waiting for the
            // agent to arrive.
            gm->UpdateWayPointIndex();
            gm->SetPlayerDestination();
        }
    }
    if (zone.CompareTag("BombDiffuse")) {
        other.enabled(false);
        // Unlike stopRunning, this leaves the kinematic flag alone; the body is frozen at once
        // because no slide follows.
        if (a) {
            a->applyRootMotion = false;
            a->SetBool("sprint", false);
            a->SetBool("run", false);
        }
        FreezeBody();
        if (NavMeshAgent* nav = agent.get(); nav && nav->isActiveAndEnabled()) {
            // Lasts until the next walk, when SetDestination sets the speed from velocity again.
            nav->speed(0);
            nav->isStopped(true);
            nav->enabled(false);
        }
        if (a) a->Play("BombDiffuse");
        // The director is looked up when the call runs, not when it is scheduled, so none is
        // needed at this point.
        Invoke("AlertEnemies", [] {
            if (MissionDirector* gm = Director()) gm->AlertNearbyEnemies();
        }, 0.2f);
    }
    if (zone.CompareTag("CompleteTrigger")) {
        other.enabled(false);
        if (MissionDirector* gm = Director()) gm->LevelComplete();
    }
}

// The target is copied into members so that StopFireControlRoutines can snap to it when a press
// cuts the slide short, even if tempPosition has since changed.
void ThirdPersonController::StartCoverSlide() {
    StopRoutine(coverSlide_);
    coverSlideTarget_ = tempPosition;
    coverSlideTargetRotation_ = tempRotation;
    coverSlide_ = StartRoutine(SmoothMoveToCover(tempPosition, tempRotation));
}

// Takes the pose by value because it runs over many frames and must keep its own target.
Routine ThirdPersonController::SmoothMoveToCover(Vector3 targetPosition, Quaternion targetRotation) {
    const float duration = 0.5f;
    float elapsed = 0;
    const Vector3 startPosition = transform().position();
    const Quaternion startRotation = transform().rotation();
    while (elapsed < duration) {
        const float t = elapsed / duration;
        transform().SetPositionAndRotation(Vector3::Lerp(startPosition, targetPosition, Mathf::Clamp01(t)),
                                           Quaternion::Slerp(startRotation, targetRotation, t));
        elapsed += Time::deltaTime();
        co_await NextFrame{};
    }
    // With 0.2 s frames the loop uses t = 0, 0.4 and 0.8 and then ends, so the exact pose is set
    // here.
    transform().SetPositionAndRotation(targetPosition, targetRotation);
}

Routine ThirdPersonController::MoveToNextPoint() {
    velocity = 3;  // every later walk of this character keeps this speed
    co_await WaitForSeconds{0.5f};
    if (MissionDirector* gm = Director()) gm->SetPlayerDestination();
}

Routine ThirdPersonController::IStartHelp() {
    // Gives the half-second slide into place time to finish before the animation starts.
    co_await WaitForSeconds{0.5f};
    if (Animator* a = animator.get()) {
        a->SetTrigger("Help");
        a->applyRootMotion = false;
    }
    co_await WaitForSeconds{0.5f};
    // The help zone counts as one kill of the wave.
    if (MissionDirector* gm = Director()) gm->EnemyKilled();
}

Routine ThirdPersonController::IShowHideHelpImage(bool val, float _time) {
    co_await WaitForSeconds{_time};
    // Looked up after the wait, so no raw pointer is held across it.
    if (GameObject* image = helpImage.get()) image->SetActive(val);
}

}  // namespace fl
